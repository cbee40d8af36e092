#include "settings/userdefaults.h"

#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {

void LoadUserDefaults(cParameters &parameters) {
  for (const cSettingInfo &info : SettingRegistry())
    if (info.FromOptions()) ApplySettingDefault(parameters, info);
}

}  // namespace pelmar
