// The user's defaults for new profiles: the settings whose default comes from the section
// "Options" of the options file (kSettingFromOptions in settingregistry.h).
#pragma once

namespace pelmar {

class cParameters;

// Gives every setting marked kSettingFromOptions the user's default. SetProfileDefaults reads
// them only through this function. At present no options file is consulted: every such setting
// takes its built-in default, and AbsoluteAge becomes today's day number (parameters.Clock).
void LoadUserDefaults(cParameters &parameters);

}  // namespace pelmar
