// The user's defaults for new profiles: the settings whose default comes from the section
// "Options" of the options file (kSettingFromOptions in settingregistry.h), one key per setting
// under the setting's name, in the order of the registry. Passwords and the key are stored
// scrambled, DirAesHash as a 19-character check value.
#pragma once

namespace pelmar {

class cParameters;
class cIniFile;
struct cSettingInfo;

// Gives every setting marked kSettingFromOptions the user's default from the section "Options"
// of p.OptionsFile. SetProfileDefaults reads them only through this function. A missing file,
// section or key, and a value that is not of the setting's type or does not fit it (an FtpPort
// beyond 16 bits, say), give the built-in default; a missing AbsoluteAge becomes today's day
// number (parameters.Clock).
void LoadUserDefaults(cParameters &parameters);

// The same from a file already read.
void ReadUserDefaults(cParameters &parameters, const cIniFile &ini);
// Writes every setting marked kSettingFromOptions of `parameters` into the section "Options".
void WriteUserDefaults(const cParameters &parameters, cIniFile &ini);
// Writes the one setting `info` (marked kSettingFromOptions) into the section "Options".
void WriteUserDefault(const cParameters &parameters, cIniFile &ini, const cSettingInfo &info);

}  // namespace pelmar
