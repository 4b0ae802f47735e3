#pragma once

// Whether the desktop application is run modally: the settings value
// "ModalPluginMode" missing, empty or "1".
bool isModalMode();
