#pragma once
// Narrow read-only views of the library for an observer outside it (the console's script
// driver): neither derives from runtime::Object, so they add no second path to one; reach them
// with dynamic_cast from the object that implements them.
#include <memory>

#include "runtime/param_dictionary.h"

namespace quenta::contracts {

// The navigator's public state fields and the selection source, by their names ("CurPathKey",
// "CurPathName", "CurPathTag", "CurPathReadOnly", "CurPathTypeID", "SelectedKey",
// "SelectedTypeID", "SelectedTag", "SelectedReadOnly", "SelectionSource"). Implemented by the
// listener that embeds a navigator window; null before it embedded one.
class INavigatorObservation {
public:
    virtual ~INavigatorObservation() = default;
    virtual runtime::ParamDictionaryRef NavigatorFields() const = 0;
};

// The standalone start of the library's Application (no console): period dialog confirming
// itself, the navigator shown modally running its self-test walk. Returns when it closed.
class IStandaloneStart {
public:
    virtual ~IStandaloneStart() = default;
    virtual void DoTest() = 0;
};

}  // namespace quenta::contracts
