/*
 * Reads the ModalPluginMode setting; only an empty value or "1" counts as modal.
 */
#include "effect/ModalMode.h"

#include "support/Settings.h"

bool isModalMode()
{
    std::string mode = getValueFromReg("ModalPluginMode", false);
    return mode.empty() || mode == "1";
}
