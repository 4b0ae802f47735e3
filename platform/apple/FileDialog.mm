#include "platform/FileDialog.h"

#include "platform/FileFilters.h"

#import <AppKit/AppKit.h>
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

thread_local std::string lastError;

nfdresult_t fail(const char* why)
{
    lastError = why;
    return NFD_ERROR;
}

nfdresult_t runPanel(NSOpenPanel* panel, const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    if (defaultPath && *defaultPath)
        [panel setDirectoryURL:[NSURL fileURLWithPath:[NSString stringWithUTF8String:defaultPath] isDirectory:YES]];
    if ([panel runModal] != NSModalResponseOK)
        return NFD_CANCEL;
    NSURL* url = [[panel URLs] firstObject];
    const char* path = url ? [[url path] UTF8String] : nullptr;
    if (!path || !*path)
        return fail("the file dialog gave no path");
    *outPath = static_cast<nfdchar_t*>(std::malloc(std::strlen(path) + 1));
    if (!*outPath)
        return fail("out of memory");
    std::strcpy(*outPath, path);
    return NFD_OKAY;
}

// AppKit panels belong to the main thread.
bool canShowPanel(nfdchar_t** outPath, nfdresult_t& refusal)
{
    if (!outPath) {
        refusal = fail("no place for the chosen path");
        return false;
    }
    if (pthread_main_np() == 0) {
        refusal = fail("the file dialog can only be shown from the main thread");
        return false;
    }
    return true;
}

// The panel for one file, or for one folder, on the main thread; null with refusal set otherwise.
NSOpenPanel* makePanel(bool folder, nfdchar_t** outPath, nfdresult_t& refusal)
{
    if (!canShowPanel(outPath, refusal))
        return nil;
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setAllowsMultipleSelection:NO];
    [panel setCanChooseDirectories:folder ? YES : NO];
    [panel setCanCreateDirectories:folder ? YES : NO];
    [panel setCanChooseFiles:folder ? NO : YES];
    return panel;
}

} // namespace

nfdresult_t NFD_OpenDialog(const nfdchar_t* filterList, const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    @autoreleasepool {
        nfdresult_t refusal = NFD_ERROR;
        NSOpenPanel* panel = makePanel(false, outPath, refusal);
        if (!panel)
            return refusal;
        NSMutableArray* types = [NSMutableArray array];
        for (const auto& group : huemill::platform::parseFilterList(filterList))
            for (const std::string& extension : group)
                [types addObject:[NSString stringWithUTF8String:extension.c_str()]];
        if ([types count] > 0)
            [panel setAllowedFileTypes:types];
        return runPanel(panel, defaultPath, outPath);
    }
}

nfdresult_t NFD_PickFolder(const nfdchar_t* defaultPath, nfdchar_t** outPath)
{
    @autoreleasepool {
        nfdresult_t refusal = NFD_ERROR;
        NSOpenPanel* panel = makePanel(true, outPath, refusal);
        if (!panel)
            return refusal;
        return runPanel(panel, defaultPath, outPath);
    }
}

const char* NFD_GetError(void)
{
    return lastError.c_str();
}
