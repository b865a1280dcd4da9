#pragma once
// The help component: opens the local HTML topic of a numeric help context id, embedded as
// ":/help/<id>.html"; an id without a page opens the index ":/help/index.html". By default a
// non-modal help window with a text browser shows the topic, and links between topics work
// inside it.
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/message_boxes.h"
#include "quenta/contracts/help.h"

class QDialog;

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

// Where the console opens help topics: by default in its one non-modal help window, titled in
// the console's language; the opener is replaceable (tests record instead of showing).
class HelpPresenter {
public:
    explicit HelpPresenter(framework::TextFn text = {});
    ~HelpPresenter();

    // An empty opener restores the help window.
    void SetOpener(HelpOpener opener) { opener_ = std::move(opener); }
    void Open(const HelpTopic& topic);
    // Shows the topic in the help window, made on first use.
    void ShowWindow(const HelpTopic& topic);
    QDialog* Window() const;

private:
    framework::TextFn text_;
    HelpOpener opener_;
    QPointer<QDialog> window_;
};

class HelpViewer : public quenta::contracts::IHelpViewer {
public:
    explicit HelpViewer(std::shared_ptr<HelpPresenter> presenter) : presenter_(std::move(presenter)) {}
    // Opens TopicFor(helpId); returns whether the id had a page of its own.
    runtime::Variant ShowHELP(int32_t& helpId, int16_t zero, std::string& text1, int32_t& number1,
                              std::string& text2, int32_t& number2) override;

private:
    std::shared_ptr<HelpPresenter> presenter_;
};

}  // namespace platform::support
