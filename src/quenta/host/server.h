#pragma once
// The four entry points of an in-process component server, mapped onto the process's
// component registry: the console loads the library and calls them by name.
#include <cstdint>

#include "quenta/contracts/host_link.h"
#include "runtime/component_registry.h"

namespace quenta::host {
inline constexpr int32_t kServerOk = 0;
inline constexpr int32_t kServerFalse = 1;
inline constexpr int32_t kClassNotAvailable = static_cast<int32_t>(0x80040111u);
inline constexpr int32_t kNullPointer = static_cast<int32_t>(0x80004003u);
}  // namespace quenta::host

extern "C" {
// Registers Application, SubAppEvent, ControlAppEvent and Enums under the library's
// programmatic identifiers.
__attribute__((visibility("default"))) int32_t DllRegisterServer();
// Removes those registrations.
__attribute__((visibility("default"))) int32_t DllUnregisterServer();
// Hands out the factory of one of the library's classes (identifier compared without case).
__attribute__((visibility("default"))) int32_t DllGetClassObject(const char* progId,
                                                                 runtime::ComponentRegistry::Factory* factory);
// True when no object of the library is alive.
__attribute__((visibility("default"))) bool DllCanUnloadNow();

// The console's toolkit and screen (see quenta/contracts/host_link.h).
__attribute__((visibility("default"))) int32_t QuentaAttachHost(
    const std::shared_ptr<quenta::contracts::widgets::IToolkit>* toolkit,
    const std::shared_ptr<quenta::contracts::widgets::IScreen>* screen);
__attribute__((visibility("default"))) int32_t QuentaDetachHost();
}
