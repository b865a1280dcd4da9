// The import wizard: choose a group file, see what it adds and skips, import, see the result.
// Nothing is written before the preview page's "导入"; cancelling before it imports nothing.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>


#include "components.h"
#include "wizards/group_exchange.h"

namespace platform::wizards {

namespace {

// Treats the text as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// What the pages hand on to each other.
struct Session {
    services::DatabaseRef db;
    FileChooser chooser;
    std::shared_ptr<quenta::contracts::IFrameworkServices> fw;
    // file and plan are set by ChoosePage, result by PreviewPage.
    GroupFile file;
    ImportPlan plan, result;
};

class ChoosePage : public QWizardPage {
public:
    explicit ChoosePage(Session& s) : s_(s) {
        setObjectName(QStringLiteral("choosePage"));
        setTitle(QStringLiteral("选择集团文件"));
        setSubTitle(QStringLiteral("选择要导入的集团文件。"));
        edit_->setObjectName(QStringLiteral("fileEdit"));
        auto* browse = new QPushButton(QStringLiteral("浏览…"), this);
        browse->setObjectName(QStringLiteral("browseButton"));
        auto* row = new QHBoxLayout(this);
        row->addWidget(edit_);
        row->addWidget(browse);
        // Re-evaluates isComplete on each edit, so Next is enabled only for a non-blank path.
        connect(edit_, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
        // A chooser error is reported and the page stays as it was; a cancelled choice leaves the
        // text unchanged.
        connect(browse, &QPushButton::clicked, this, [this] {
            Reported(*s_.fw, [this] {
                const std::string path = s_.chooser(FileMode::Open, "选择集团文件");
                if (!path.empty()) edit_->setText(Q(path));
            });
        });
    }

    // Whitespace alone counts as empty; validatePage reads the same trimmed text.
    bool isComplete() const override { return !edit_->text().trimmed().isEmpty(); }

    // Reading and planning here, so that a bad file keeps the user on this page.
    bool validatePage() override {
        // Plan gets no writer, so this step only reads the database. Each Next replaces file and
        // plan, so going back and choosing another file is planned afresh.
        return Reported(*s_.fw, [this] {
            s_.file = ReadGroupFile(edit_->text().trimmed().toStdString());
            s_.plan = GroupExchange(s_.db).Plan(s_.file);
        });
    }

private:
    Session& s_;
    QLineEdit* edit_ = new QLineEdit(this);
};

class PreviewPage : public QWizardPage {
public:
    explicit PreviewPage(Session& s) : s_(s) {
        setObjectName(QStringLiteral("previewPage"));
        setTitle(QStringLiteral("导入预览"));
        // As a commit page, once its import succeeds the wizard offers no way back to run it
        // again.
        setCommitPage(true);
        setButtonText(QWizard::CommitButton, QStringLiteral("导入"));
        summary_->setObjectName(QStringLiteral("summaryLabel"));
        list_->setObjectName(QStringLiteral("planView"));
        list_->setReadOnly(true);
        auto* column = new QVBoxLayout(this);
        column->addWidget(summary_);
        column->addWidget(list_);
    }

    // Runs each time the page is entered and rebuilds both views from the latest plan. Each line
    // starts with 跳过 or 新增, then the label, with any note in brackets.
    void initializePage() override {
        summary_->setText(Q("将" + s_.plan.Summary() + "。"));
        QStringList lines;
        for (const auto& e : s_.plan.entries)
            lines << Q((e.present ? "跳过  " : "新增  ") + e.label + (e.note.empty() ? "" : "（" + e.note + "）"));
        list_->setPlainText(lines.join(QLatin1Char('\n')));
    }

    bool validatePage() override {
        // Import reads the database again rather than replaying the preview, so the result
        // reflects its state at this moment. An error keeps the user on this page.
        return Reported(*s_.fw, [this] { s_.result = GroupExchange(s_.db).Import(s_.file); });
    }

private:
    Session& s_;
    QLabel* summary_ = new QLabel(this);
    QPlainTextEdit* list_ = new QPlainTextEdit(this);
};

class ResultPage : public QWizardPage {
public:
    explicit ResultPage(Session& s) : s_(s) {
        setObjectName(QStringLiteral("resultPage"));
        setTitle(QStringLiteral("导入完成"));
        label_->setObjectName(QStringLiteral("resultLabel"));
        label_->setWordWrap(true);
        (new QVBoxLayout(this))->addWidget(label_);
    }

    // Shows the counts from the import that actually ran, not from the preview.
    void initializePage() override { label_->setText(Q("已" + s_.result.Summary() + "。")); }

private:
    Session& s_;
    QLabel* label_ = new QLabel(this);
};

class ImportTool : public quenta::contracts::IImportTool {
public:
    ImportTool(services::DatabaseRef db, FileChooser chooser) : db_(std::move(db)), chooser_(std::move(chooser)) {}

    void ViewWizard() override {
        // The session is built outside Reported so that its framework services can report errors
        // raised inside, including RequireGui's refusal.
        Session s{db_, chooser_, Framework(), {}, {}, {}};
        Reported(*s.fw, [&s] {
            RequireGui();
            QWizard wizard(QApplication::activeWindow());
            wizard.setObjectName(QStringLiteral("importWizard"));
            wizard.setWindowTitle(QStringLiteral("导入向导"));
            // The result page shows no cancel button, since the import has already been written by
            // then.
            wizard.setOption(QWizard::NoCancelButtonOnLastPage);
            wizard.setButtonText(QWizard::NextButton, QStringLiteral("下一步"));
            wizard.setButtonText(QWizard::BackButton, QStringLiteral("上一步"));
            wizard.setButtonText(QWizard::FinishButton, QStringLiteral("完成"));
            wizard.setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
            // addPage reparents each page to the wizard, which deletes them when it goes out of
            // scope.
            wizard.addPage(new ChoosePage(s));
            wizard.addPage(new PreviewPage(s));
            wizard.addPage(new ResultPage(s));
            wizard.exec();
        });
    }

private:
    services::DatabaseRef db_;
    FileChooser chooser_;
};

}  // namespace

std::shared_ptr<quenta::contracts::IImportTool> MakeImportTool(services::DatabaseRef db, FileChooser chooser) {
    return std::make_shared<ImportTool>(std::move(db), std::move(chooser));
}

}  // namespace platform::wizards
