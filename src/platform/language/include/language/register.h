#pragma once
// Registers the language service, the text loader and the form font loader under their
// programmatic identifiers in the process registry.
namespace platform::language {

void RegisterLanguage();

}  // namespace platform::language
