/*
 * Converts between GroupFile and its JSON text with Qt's JSON classes. ParseGroupFile parses the
 * bytes, and FromJson then checks the format marker and version. FromJson reads each list in turn
 * through Fields, whose complaints name the item, such as the second scheme. Unique refuses a
 * number seen twice within a list, and CheckParents refuses parent chains that loop inside the
 * file. FormatGroupFile writes every list back out, and WriteGroupFile saves that text through
 * QSaveFile, which replaces the target only on a successful commit.
 */
#include "wizards/group_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <map>
#include <set>
#include <utility>

#include "errors.h"

namespace platform::wizards {

namespace {

// Decodes UTF-8 with an explicit length, so the view need not end in a NUL.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// Reads the fields of one object of the file; every complaint names where it is.
class Fields {
public:
    // A non-object item refuses before any field is read.
    Fields(const QJsonValue& value, std::string where) : where_(std::move(where)) {
        if (!value.isObject()) Bad("不是对象");
        o_ = value.toObject();
    }

    // A missing key and a non-text value give the same complaint; an empty text is accepted here.
    std::string Text(const char* key, const char* label) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (!v.isString()) Bad("的“" + std::string(label) + "”缺失或不是文本");
        return S(v.toString());
    }
    // An absent key gives an empty string, but a key that is present with null or a number still
    // refuses through Text.
    std::string OptionalText(const char* key, const char* label) const {
        return o_.contains(QLatin1String(key)) ? Text(key, label) : std::string();
    }
    // The key is always "number"; label changes only the message.
    std::string Number(const char* label = "编号") const {
        std::string n = Text("number", label);
        if (n.empty()) Bad("的“" + std::string(label) + "”为空");
        return n;
    }
    runtime::Date Date(const char* key, const char* label) const {
        const std::string text = Text(key, label);
        auto d = runtime::Date::Parse(text);
        if (!d) Bad("的“" + std::string(label) + "”不是有效日期：" + text);
        return *d;
    }
    // The check compares the double, so 1 and 1.0 pass while 1.5, "1" or true refuse.
    int Kind() const {
        const QJsonValue v = o_.value(QLatin1String("kind"));
        if (v.isUndefined()) return 1;
        if (!v.isDouble() || (v.toDouble() != 1 && v.toDouble() != 2)) Bad("的“类别”只能是 1 或 2");
        return v.toInt();
    }
    // Only an absent key means false; a null value refuses as not a boolean.
    bool Flag(const char* key, const char* label) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined()) return false;
        if (!v.isBool()) Bad("的“" + std::string(label) + "”不是 true 或 false");
        return v.toBool();
    }
    QJsonArray List(const char* key, const char* label) const { return ListOf(o_, key, label, where_); }

    // Static so FromJson can read the top-level lists with an empty where. A null list is not
    // absent and refuses.
    static QJsonArray ListOf(const QJsonObject& o, const char* key, const char* label, const std::string& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return {};  // an absent list is an empty one
        if (!v.isArray()) Refuse("集团文件格式错误：" + where + "“" + label + "”不是列表。");
        return v.toArray();
    }

private:
    // Field complaints begin with 的, so the message reads like 集团文件格式错误：公司第 1 项的“编号”为空。
    [[noreturn]] void Bad(const std::string& what) const { Refuse("集团文件格式错误：" + where_ + what + "。"); }
    QJsonObject o_;
    std::string where_;
};

// Positions are 1-based for the user: i = 0 gives 公司第 1 项.
std::string Item(const char* what, qsizetype i) { return std::string(what) + "第 " + std::to_string(i + 1) + " 项"; }

// Numbers identify the objects, so each may appear once.
class Unique {
public:
    explicit Unique(std::string what) : what_(std::move(what)) {}
    // shown is what the message names; key may differ from it, as it does for schemes.
    void Add(const std::string& key, const std::string& shown) {
        if (!seen_.insert(key).second) Refuse("集团文件中" + what_ + "“" + shown + "”重复。");
    }

private:
    std::string what_;
    std::set<std::string> seen_;
};

// Follows each scheme's parents through the file only. Each lookup pairs the scheme's type with
// the parent number, so a parent is always sought under the same type.
void CheckParents(const std::vector<GroupFile::Scheme>& schemes) {
    std::map<std::pair<std::string, std::string>, const GroupFile::Scheme*> byNumber;
    for (const auto& s : schemes) byNumber[{s.type, s.number}] = &s;
    for (const auto& s : schemes) {
        const GroupFile::Scheme* at = &s;
        for (size_t steps = 0; !at->parent.empty(); ++steps) {
            auto it = byNumber.find({at->type, at->parent});
            if (it == byNumber.end()) break;  // a parent outside the file ends the chain
            at = it->second;
            // Reaching the start again is a loop through s, such as A→B→A walked from A. The step
            // bound catches a loop that s only leads into, such as s→A→B→A, which never returns to
            // s.
            if (at == &s || steps > schemes.size())
                Refuse("集团文件中合并方案“" + s.number + "”的上级方案形成循环。");
        }
    }
}

GroupFile FromJson(const QJsonObject& root) {
    // A missing or non-text format reads as an empty string and fails this test.
    if (root.value(QLatin1String("format")).toString() != Q(kGroupFileFormat)) Refuse("所选文件不是集团文件。");
    const QJsonValue version = root.value(QLatin1String("version"));
    // 1.0 passes as version 1; text or a missing version refuses, and the message shows whatever
    // was given.
    if (!version.isDouble() || version.toDouble() != kGroupFileVersion)
        Refuse("不支持的集团文件版本：" + S(version.toVariant().toString()) + "。");

    GroupFile f;
    Unique types("合并方案类型编号"), schemes("合并方案编号"), companies("公司编号"), rates("汇率体系编号"),
        currencies("外币折算方案编号");
    const QJsonArray typeList = Fields::ListOf(root, "schemeTypes", "合并方案类型", "");
    for (qsizetype i = 0; i < typeList.size(); ++i) {
        Fields o(typeList.at(i), Item("合并方案类型", i));
        f.schemeTypes.push_back({o.Number(), o.Text("name", "名称")});
        types.Add(f.schemeTypes.back().number, f.schemeTypes.back().number);
    }
    const QJsonArray schemeList = Fields::ListOf(root, "schemes", "合并方案", "");
    for (qsizetype i = 0; i < schemeList.size(); ++i) {
        Fields o(schemeList.at(i), Item("合并方案", i));
        GroupFile::Scheme s;
        s.type = o.Text("type", "方案类型");
        s.parent = o.OptionalText("parent", "上级方案");
        s.number = o.Number();
        s.name = o.Text("name", "名称");
        s.validFrom = o.Date("validFrom", "生效日期");
        // An absent or empty validTo means no end date; only a non-empty one is parsed.
        if (!o.OptionalText("validTo", "失效日期").empty()) s.validTo = o.Date("validTo", "失效日期");
        // Scheme numbers must be unique per type, because the key joins type and number; the
        // message shows the number alone.
        schemes.Add(s.type + '\n' + s.number, s.number);
        // A fresh Unique per scheme: a company may sit in many schemes but only once in each.
        Unique members("合并方案“" + s.number + "”中的公司编号");
        const QJsonArray memberList = o.List("companies", "公司");
        for (qsizetype k = 0; k < memberList.size(); ++k) {
            Fields m(memberList.at(k), "合并方案“" + s.number + "”的" + Item("公司", k));
            s.companies.push_back({m.Text("company", "公司编号"), m.Kind(), m.Flag("holding", "控股")});
            members.Add(s.companies.back().company, s.companies.back().company);
        }
        f.schemes.push_back(std::move(s));
    }
    const QJsonArray companyList = Fields::ListOf(root, "companies", "公司", "");
    for (qsizetype i = 0; i < companyList.size(); ++i) {
        Fields o(companyList.at(i), Item("公司", i));
        f.companies.push_back({o.Number(), o.Text("name", "名称")});
        companies.Add(f.companies.back().number, f.companies.back().number);
    }
    const QJsonArray rateList = Fields::ListOf(root, "rateSystems", "汇率体系", "");
    for (qsizetype i = 0; i < rateList.size(); ++i) {
        Fields o(rateList.at(i), Item("汇率体系", i));
        f.rateSystems.push_back({o.Number(), o.Text("name", "名称"), o.OptionalText("baseCurrencyName", "本位币名称"),
                                 o.OptionalText("baseCurrencyNumber", "本位币代码"), o.OptionalText("operator", "标价方法")});
        rates.Add(f.rateSystems.back().number, f.rateSystems.back().number);
    }
    const QJsonArray currencyList = Fields::ListOf(root, "currencySchemes", "外币折算方案", "");
    for (qsizetype i = 0; i < currencyList.size(); ++i) {
        Fields o(currencyList.at(i), Item("外币折算方案", i));
        f.currencySchemes.push_back({o.Number(), o.Text("name", "名称"), o.OptionalText("remark", "备注"),
                                     o.OptionalText("rateSystem", "汇率体系")});
        currencies.Add(f.currencySchemes.back().number, f.currencySchemes.back().number);
    }
    // Runs after all schemes are read, since a parent may come later in the list.
    CheckParents(f.schemes);
    return f;
}

}  // namespace

GroupFile ParseGroupFile(std::string_view json) {
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    // The message carries Qt's reason and the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        Refuse("集团文件不是有效的 JSON：" + S(error.errorString()) + "（位置 " + std::to_string(error.offset) + "）。");
    // Valid JSON whose top level is not an object, such as an array, is not a group file.
    if (!doc.isObject()) Refuse("所选文件不是集团文件。");
    return FromJson(doc.object());
}

GroupFile ReadGroupFile(const std::string& path) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) Refuse("无法打开集团文件“" + path + "”：" + S(file.errorString()));
    // The whole file is read at once and parsed from memory.
    const QByteArray bytes = file.readAll();
    return ParseGroupFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string FormatGroupFile(const GroupFile& f) {
    QJsonArray types, schemes, companies, rates, currencies;
    for (const auto& t : f.schemeTypes) types.append(QJsonObject{{"number", Q(t.number)}, {"name", Q(t.name)}});
    for (const auto& s : f.schemes) {
        QJsonArray members;
        for (const auto& m : s.companies)
            members.append(QJsonObject{{"company", Q(m.company)}, {"kind", m.kind}, {"holding", m.holding}});
        // parent is written even when empty, and the reader treats an empty parent like an absent
        // one; the same holds for rateSystem below.
        QJsonObject o{{"type", Q(s.type)},
                      {"parent", Q(s.parent)},
                      {"number", Q(s.number)},
                      {"name", Q(s.name)},
                      {"validFrom", Q(s.validFrom.ToDateString())},
                      {"companies", members}};
        // validTo is written only when set, matching the reader, which takes absent or empty as no
        // end date.
        if (s.validTo) o.insert(QLatin1String("validTo"), Q(s.validTo->ToDateString()));
        schemes.append(o);
    }
    for (const auto& c : f.companies) companies.append(QJsonObject{{"number", Q(c.number)}, {"name", Q(c.name)}});
    for (const auto& r : f.rateSystems)
        rates.append(QJsonObject{{"number", Q(r.number)},
                                 {"name", Q(r.name)},
                                 {"baseCurrencyName", Q(r.baseCurrencyName)},
                                 {"baseCurrencyNumber", Q(r.baseCurrencyNumber)},
                                 {"operator", Q(r.operatorName)}});
    for (const auto& c : f.currencySchemes)
        currencies.append(QJsonObject{
            {"number", Q(c.number)}, {"name", Q(c.name)}, {"rateSystem", Q(c.rateSystem)}, {"remark", Q(c.remark)}});
    // The format marker and version make this output acceptable to ParseGroupFile.
    const QJsonObject root{{"format", Q(kGroupFileFormat)}, {"version", kGroupFileVersion},
                           {"schemeTypes", types},         {"schemes", schemes},
                           {"companies", companies},       {"rateSystems", rates},
                           {"currencySchemes", currencies}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

void WriteGroupFile(const GroupFile& f, const std::string& path) {
    const std::string text = FormatGroupFile(f);
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) Refuse("无法写入集团文件“" + path + "”：" + S(file.errorString()));
    file.write(text.data(), static_cast<qint64>(text.size()));
    // commit also reports a failure from the earlier write, so one check covers both.
    if (!file.commit()) Refuse("无法写入集团文件“" + path + "”：" + S(file.errorString()));
}

}  // namespace platform::wizards
