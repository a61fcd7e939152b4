/*
 * Holds the one definition behind the header's extern declaration, starting null.
 */
#include "AddOnID.h"

QvxAddOnID AddOnID = nullptr;
