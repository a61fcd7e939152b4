# Two runs of the host one after the other on one settings store (the
# scripts' --settings): what the first leaves, the second finds. Each run is
# compared as a scenario is (run_scenario.cmake).
# Variables: LAUNCHER, HOST, SOURCE_DIR (this folder), WORK_DIR, SCENARIO_RUNNER
foreach(run IN ITEMS first second)
  set(NAME ${run})
  set(ARGS --settings scenario-restart)
  set(base_dir "${WORK_DIR}")
  set(WORK_DIR "${base_dir}/${run}")
  include("${SCENARIO_RUNNER}")
  set(WORK_DIR "${base_dir}")
endforeach()
