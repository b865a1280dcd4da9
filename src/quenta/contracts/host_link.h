#pragma once
// What a console hands the library besides the component registry: the widget toolkit its
// windows are made with and the screen. The library exports these two entry points by name;
// the console resolves them after loading it and never touches the library's state itself.
#include <cstdint>
#include <memory>

#include "quenta/contracts/widgets/screen.h"
#include "quenta/contracts/widgets/toolkit.h"

namespace quenta::contracts {

inline constexpr const char* kAttachHostEntry = "QuentaAttachHost";
inline constexpr const char* kDetachHostEntry = "QuentaDetachHost";

// Takes the toolkit and the screen (both required) and plugs in the library's navigator window.
// Returns 0, or a failure code when a pointer is missing.
using AttachHostEntry = int32_t (*)(const std::shared_ptr<widgets::IToolkit>* toolkit,
                                    const std::shared_ptr<widgets::IScreen>* screen);
// Drops what the library holds of the console (toolkit, screen, the console's components), so
// that they go before the console does. Returns 0.
using DetachHostEntry = int32_t (*)();

}  // namespace quenta::contracts
