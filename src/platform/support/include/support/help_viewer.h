#pragma once
// The help component: opens the local HTML topic of a numeric help context id, embedded as
// ":/help/<id>.html"; an id without a page opens the index ":/help/index.html". The opener
// is replaceable (tests record instead of showing); by default a non-modal help window with
// a text browser shows the topic, and links between topics work inside it.
#include <cstdint>
#include <functional>
#include <string>

#include "quenta/contracts/help.h"

namespace platform::support {

struct HelpTopic {
    int32_t id = 0;
    std::string resource;  // ":/help/70001.html" or the index page
    bool known = false;    // false when the index stands in for a missing page
};

HelpTopic TopicFor(int32_t helpId);
// The page's HTML; empty when the resource is missing.
std::string TopicHtml(const HelpTopic& topic);

using HelpOpener = std::function<void(const HelpTopic&)>;
// Replaces how topics are opened; an empty opener restores the help window.
void SetHelpOpener(HelpOpener opener);
// The default opener: shows the topic in the shared help window.
void ShowHelpWindow(const HelpTopic& topic);

class HelpViewer : public quenta::contracts::IHelpViewer {
public:
    // Opens TopicFor(helpId); returns whether the id had a page of its own.
    runtime::Variant ShowHELP(int32_t& helpId, int16_t zero, std::string& text1, int32_t& number1,
                              std::string& text2, int32_t& number2) override;
};

}  // namespace platform::support
