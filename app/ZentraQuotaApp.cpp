/*
 * Starts the program: names it, locates the setting file, wraps it over files_ in a SettingFile,
 * and gives that, messages_, the usage host and the credit line to a CheckWorkflow; the form is
 * built on that workflow, then started.
 */
#include "app/ZentraQuotaApp.h"

#include "app/ApplicationSetup.h"
#include "app/BuildConfig.h"
#include "app/Identity.h"
#include "app/SettingLocation.h"
#include "platform/Diagnostics.h"
#include "ui/Form1.h"

namespace zq {

bool ZentraQuotaApp::OnInit() {
    Diagnose("mark: start");
    PrepareApplication(*this);
    SettingLocation setting = SettingFileLocation();
    SettingFile settingFile(files_, std::move(setting.path), std::move(setting.fallback));
    workflow_ = std::make_unique<CheckWorkflow>(std::move(settingFile), messages_, ZENTRA_USAGE_HOST,
                                                std::string(kCreditMessage));
    auto* form = new Form1(*workflow_);
    messages_.SetParent(form);
    form->Start();
    Diagnose("mark: window shown");
    return true;
}

}  // namespace zq
