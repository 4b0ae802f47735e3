#include "render/StatusText.h"

#include "ofx/Params.h"

void publishStatus(OFX::StringParam* param, const std::string& text)
{
    if (param == nullptr) {
        return;
    }
    std::string current;
    param->getValue(current);
    if (current != text) {
        param->setValue(text);
    }
}
