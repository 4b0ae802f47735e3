#include "render/StatusText.h"

#include <mutex>

#include "ofx/Params.h"

void publishStatus(OFX::StringParam* status, const std::string& text)
{
    if (status == nullptr)
        return;
    // Bands of one render publish at once; the read and the write belong together. Never
    // destroyed: render threads may still publish while a quitting host's exit() runs.
    static std::mutex& mutex = *new std::mutex;
    std::lock_guard<std::mutex> hold(mutex);
    std::string current;
    status->getValue(current);
    if (current != text)
        status->setValue(text);
}
