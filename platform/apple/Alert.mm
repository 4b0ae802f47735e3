#include "platform/Alert.h"

#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>
#include <pthread.h>

namespace huemill {
namespace platform {

namespace {

NSAlertStyle appKitStyleOf(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Warning: return NSAlertStyleWarning;
    case AlertStyle::Critical: return NSAlertStyleCritical;
    case AlertStyle::Informational: break;
    }
    return NSAlertStyleInformational;
}

// Texts come in the system's default C-string encoding, as the plug-in's callers write them.
NSString* stringOf(const std::string& text)
{
    NSString* s = [NSString stringWithCString:text.c_str() encoding:[NSString defaultCStringEncoding]];
    return s ? s : @"";
}

// Must run on the main thread: AppKit windows belong to it.
int runOnMainThread(const Alert& alert)
{
    @autoreleasepool {
        NSAlert* box = [[NSAlert alloc] init];
        [box setMessageText:stringOf(alert.caption)];
        [box setInformativeText:stringOf(alert.text)];
        [box setAlertStyle:appKitStyleOf(alert.style)];
        for (const std::string& title : alert.buttons)
            [box addButtonWithTitle:stringOf(title)];
        const NSModalResponse answer = [box runModal];
        [box release];
        return static_cast<int>(answer);
    }
}

} // namespace

int runAlert(const Alert& alert)
{
    if (isMainThread())
        return runOnMainThread(alert);
    // Off the main thread the box cannot be modal here without risking a deadlock with a main
    // thread that waits for this one: show it there and answer with the default button.
    postAlert(alert);
    return kFirstButton;
}

void postAlert(const Alert& alert, std::function<void()> done)
{
    Alert copy = alert;
    dispatch_async(dispatch_get_main_queue(), ^{
        runOnMainThread(copy);
        if (done)
            done();
    });
}

bool isMainThread()
{
    return pthread_main_np() != 0;
}

} // namespace platform
} // namespace huemill
