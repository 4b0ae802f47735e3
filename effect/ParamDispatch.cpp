/*
 * Maps a changed parameter's name to the command it runs, by plain string comparison against the
 * shared names in ParamNames.h.
 */
#include "effect/ParamDispatch.h"

#include "effect/ParamNames.h"

ParamCommand paramCommand(const std::string& name, bool lutManagerRunning)
{
    if (name == kParamLut)
        return ParamCommand::ReloadStoredLut;
    if (name == kParamDimSize || name == kParamInputRange0 || name == kParamInputRange1)
        return ParamCommand::None;
    if (name == kParamLutManager)
        return ParamCommand::LutManager;
    // The checks above still act while the LUT Manager window is open; any name below gives None
    // then, so "next" clicked with the window open does nothing.
    if (lutManagerRunning)
        return ParamCommand::None;
    if (name == kParamChooseFile)
        return ParamCommand::ChooseFile;
    if (name == kParamOpenHuemill)
        return ParamCommand::OpenHuemill;
    if (name == kParamNext)
        return ParamCommand::Next;
    if (name == kParamPrev)
        return ParamCommand::Previous;
    if (name == kParamReset)
        return ParamCommand::Reset;
    if (name == kParamUpdateLut)
        return ParamCommand::UpdateLut;
    return ParamCommand::None;
}
