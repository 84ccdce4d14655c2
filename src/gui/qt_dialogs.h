#pragma once
// Message boxes and the input box as standard Qt dialogs, so screen readers follow them
// like any other dialog. Texts arrive as Windows-1252 with CR LF line breaks.

#include "platform/window.h"

namespace keybook::qt {

class QtDialogs : public Dialogs {
public:
    void notice(std::string_view text, Icon icon, std::string_view title) override;
    bool askYesNo(std::string_view text, Icon icon, std::string_view title,
                  Answer preselected) override;
    // Nothing for Cancel; the core decides what Cancel means.
    std::optional<std::string> input(std::string_view prompt, std::string_view title) override;
    std::optional<RigSettings> editRigSettings(const RigSettings& current) override;
    std::optional<KeyerChoice> editKeyerSettings(const KeyerChoice& current) override;
    std::optional<SubmissionDetails> editSubmissionDetails(const SubmissionDetails& current) override;
    std::optional<PracticeSettings> editPracticeSettings(const PracticeSettings& current) override;
    std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) override;
};

}  // namespace keybook::qt
