/*
 * Builds the non-modal tips dialog for a subsystem and keeps at most one open through
 * TipsPresenter. Tip keys are Chinese strings passed through the translation function when they
 * are shown. The Next button cycles through the tips, and the check box writes the per-user
 * start-up setting as soon as it changes. Show skips the window when the setting is off unless it
 * is forced, and closes any open window before building the new one.
 */
#include "support/tips_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "framework/settings_store.h"

namespace platform::support {

namespace {
// tips must not be empty, because front() is read without a check; TipKeysFor returns at least one
// key in both of its branches.
QDialog* BuildWindow(std::vector<std::string> tips, const framework::TextFn& translate) {
    auto T = [translate](const std::string& key) {
        return QString::fromStdString(translate ? translate(key) : key);
    };
    auto* window = new QDialog(QApplication::activeWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("TipsWindow");
    window->setWindowTitle(T("每日提示"));
    window->setModal(false);

    auto* heading = new QLabel(T("您知道吗？"), window);
    heading->setObjectName("TipsHeading");
    auto* text = new QLabel(window);
    text->setObjectName("TipText");
    text->setWordWrap(true);
    text->setMinimumSize(320, 80);
    auto* atStartup = new QCheckBox(T("启动时显示提示(&S)"), window);
    atStartup->setObjectName("ShowAtStartup");
    atStartup->setChecked(TipsAtStartup());
    auto* next = new QPushButton(T("下一条(&N)"), window);
    next->setObjectName("NextTip");
    auto* close = new QPushButton(T("关闭"), window);
    close->setObjectName("CloseTips");
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(atStartup);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);

    // The list and the index sit in shared pointers so the Next handler, which outlives this
    // function, owns them.
    auto shared = std::make_shared<std::vector<std::string>>(std::move(tips));
    auto index = std::make_shared<size_t>(0);
    text->setText(T(shared->front()));
    // Next is enabled only when there is another tip to move to.
    next->setEnabled(shared->size() > 1);
    QObject::connect(next, &QPushButton::clicked, text, [text, shared, index, T] {
        *index = (*index + 1) % shared->size();
        text->setText(T((*shared)[*index]));
    });
    // This connection has no context object, so it lasts as long as the check box does.
    QObject::connect(atStartup, &QCheckBox::toggled, [](bool on) { SetTipsAtStartup(on); });
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    return window;
}
}  // namespace

std::vector<std::string> TipKeysFor(int32_t subsystem) {
    if (subsystem == kConsolidationSubsystem)
        return {"在导航图中单击功能节点即可打开相应的功能。", "按 F1 可以打开当前列表或节点的帮助主题。",
                "使用“切换”命令可以设定当前方案类型和报表期间。", "可以把方案拖到同一方案类型中的另一个方案下。",
                "在列表中单击右键可以新增、修改或删除对象。"};
    return {"没有该子系统的提示。"};
}

bool TipsAtStartup() {
    try {
        // Any stored value other than "0" means show, and so does a missing setting (default "1");
        // a read failure also means show.
        return framework::QSettingsStore().ReadSetting("Console", "Tips", "ShowAtStartup", "1").ToString() != "0";
    } catch (...) {
        return true;
    }
}

void SetTipsAtStartup(bool on) {
    try {
        framework::QSettingsStore().WriteSetting("Console", "Tips", "ShowAtStartup", on ? "1" : "0");
    } catch (...) {
        // Not being able to remember the choice is no reason to disturb the user.
    }
}

TipsPresenter::TipsPresenter(framework::TextFn text) : text_(std::move(text)) {}

TipsPresenter::~TipsPresenter() {
    // The window belongs to the presenter's console; it goes with it.
    delete window_.data();
}

QDialog* TipsPresenter::Window() const { return window_.data(); }

void TipsPresenter::Show(bool force, int32_t subsystem) {
    if (!force && !TipsAtStartup()) return;
    // With WA_DeleteOnClose, close() deletes the old window; window_ is pointed at the new one
    // straight away.
    if (window_) window_->close();  // a new subsystem's tips replace the old ones
    window_ = BuildWindow(TipKeysFor(subsystem), text_);
    window_->show();
    window_->raise();
}

}  // namespace platform::support
