// The names of the program's modules as an internal error (kMsgInternalError,
// "interner Fehler in Modul %s an Zeile %d") gives them, one name a module.
// A check's place number counts within its module, so the name tells where
// the number belongs.
#pragma once

namespace zorvan {

inline constexpr const char* kModuleTokenize = "TOKENIZE";
inline constexpr const char* kModuleField = "FIELD";
inline constexpr const char* kModuleFieldStore = "FIELDSTO";
inline constexpr const char* kModuleFormular = "FORMULAR";
inline constexpr const char* kModuleFormWindow = "FORMWIN";
inline constexpr const char* kModuleFieldWindow = "FIELDWIN";
inline constexpr const char* kModuleHelp = "HELP";
inline constexpr const char* kModuleImage = "IMAGE";
inline constexpr const char* kModuleImageIo = "IMAGEIO";
inline constexpr const char* kModuleFormPar = "FORMPAR";
inline constexpr const char* kModuleFormDia = "FORMDIA";

} // namespace zorvan
