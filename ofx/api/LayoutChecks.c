/* Proves the OFX C declarations compile as C. */
#include "ofx/api/LayoutChecks.h"
