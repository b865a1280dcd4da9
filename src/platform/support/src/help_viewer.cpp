#include "support/help_viewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "language/text_loader.h"

namespace platform::support {

namespace {
HelpOpener& Opener() {
    static HelpOpener opener;
    return opener;
}

std::string ResourceOf(int32_t id) { return ":/help/" + std::to_string(id) + ".html"; }
}  // namespace

HelpTopic TopicFor(int32_t helpId) {
    std::string page = ResourceOf(helpId);
    if (helpId > 0 && QFile::exists(QString::fromStdString(page))) return {helpId, page, true};
    return {helpId, ":/help/index.html", false};
}

std::string TopicHtml(const HelpTopic& topic) {
    QFile file(QString::fromStdString(topic.resource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void SetHelpOpener(HelpOpener opener) { Opener() = std::move(opener); }

void ShowHelpWindow(const HelpTopic& topic) {
    static QPointer<QDialog> window;
    if (!window) {
        window = new QDialog(QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName("HelpWindow");
        window->resize(640, 480);
        auto* layout = new QVBoxLayout(window);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName("HelpBrowser");
        browser->setOpenLinks(true);
        layout->addWidget(browser);
    }
    window->setWindowTitle(QString::fromStdString(language::Translate("帮助")));
    auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
    browser->setSource(QUrl("qrc" + QString::fromStdString(topic.resource)));
    window->show();
    window->raise();
}

runtime::Variant HelpViewer::ShowHELP(int32_t& helpId, int16_t, std::string&, int32_t&, std::string&, int32_t&) {
    HelpTopic topic = TopicFor(helpId);
    if (Opener())
        Opener()(topic);
    else
        ShowHelpWindow(topic);
    return topic.known;
}

}  // namespace platform::support
