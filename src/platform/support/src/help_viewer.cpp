/*
 * Maps a help id to a page in the Qt resource tree and shows it in one reused, non-modal browser
 * window. TopicFor picks ":/help/<id>.html" when that resource exists; otherwise it picks the
 * index page and marks the topic unknown. HelpViewer::ShowHELP hands the topic to the presenter
 * and returns whether the page was known. The presenter calls its opener when one is set, and
 * otherwise builds its window or reuses the open one.
 */
#include "support/help_viewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform::support {

namespace {
std::string ResourceOf(int32_t id) { return ":/help/" + std::to_string(id) + ".html"; }
}  // namespace

// Ids of zero or below go to the index. For example, 42 gives ":/help/42.html" only when that
// resource exists.
HelpTopic TopicFor(int32_t helpId) {
    std::string page = ResourceOf(helpId);
    if (helpId > 0 && QFile::exists(QString::fromStdString(page))) return {helpId, page, true};
    return {helpId, ":/help/index.html", false};
}

std::string TopicHtml(const HelpTopic& topic) {
    QFile file(QString::fromStdString(topic.resource));
    // The result is empty when the resource cannot be opened.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

HelpPresenter::HelpPresenter(framework::TextFn text) : text_(std::move(text)) {}

HelpPresenter::~HelpPresenter() {
    // The window belongs to the presenter's console; it goes with it.
    delete window_.data();
}

QDialog* HelpPresenter::Window() const { return window_.data(); }

void HelpPresenter::Open(const HelpTopic& topic) {
    if (opener_)
        opener_(topic);
    else
        ShowWindow(topic);
}

void HelpPresenter::ShowWindow(const HelpTopic& topic) {
    // The window deletes itself when closed; the QPointer then reads null, so the next call builds
    // a fresh window.
    if (!window_) {
        window_ = new QDialog(QApplication::activeWindow());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setObjectName("HelpWindow");
        window_->resize(640, 480);
        auto* layout = new QVBoxLayout(window_);
        auto* browser = new QTextBrowser(window_);
        browser->setObjectName("HelpBrowser");
        browser->setOpenLinks(true);
        layout->addWidget(browser);
    }
    // The Chinese text is the key given to the translation function; with no function it is used
    // as the title unchanged.
    window_->setWindowTitle(QString::fromStdString(text_ ? text_("帮助") : std::string("帮助")));
    auto* browser = window_->findChild<QTextBrowser*>("HelpBrowser");
    // Adding "qrc" turns ":/help/x.html" into "qrc:/help/x.html", the URL form the browser loads
    // resources by.
    browser->setSource(QUrl("qrc" + QString::fromStdString(topic.resource)));
    window_->show();
    window_->raise();
}

// Only helpId is read; the other parameters are left as they are.
runtime::Variant HelpViewer::ShowHELP(int32_t& helpId, int16_t, std::string&, int32_t&, std::string&, int32_t&) {
    HelpTopic topic = TopicFor(helpId);
    presenter_->Open(topic);
    return topic.known;
}

}  // namespace platform::support
