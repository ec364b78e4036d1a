#pragma once
// What crosses between the host and its module libraries (plugins/ beside the program):
// each module exports one C entry that creates its plug-in. The host owns and frees the plug-in;
// the module stays loaded for the rest of the process, so its code outlives every object it made.

#include "platform/platform.h"

extern "C" {
// Each returns a new plug-in, or null when it cannot make one.
using OrlixPrintPluginCreate = orlix::platform::PrintPreview* (*)();
using OrlixSecretsPluginCreate = orlix::platform::SecretStore* (*)();
using OrlixCameraPluginCreate = orlix::platform::Camera* (*)();
}
inline constexpr const char* orlixPrintPluginEntry = "orlix_print_plugin_create";
inline constexpr const char* orlixSecretsPluginEntry = "orlix_secrets_plugin_create";
inline constexpr const char* orlixCameraPluginEntry = "orlix_camera_plugin_create";
