/*
 * Answers rights questions for the user named in a login's properties. FindUser resolves that
 * login to a users row, and each check looks it up again on every call. HasRight then reads
 * user_rights and HasClassRight reads class_rights, with admins passing straight through.
 * DemandRight wraps HasRight and turns a refusal into an error whose message says whether the
 * login had no user or an unknown one.
 */
#include "rights.h"

#include "runtime/text.h"
#include "services/login_props.h"

namespace services {

namespace {

// Names the single-bit kinds 1, 2, 4 and 8; any other value, a combined mask such as 3 included,
// is shown by its number.
std::string KindName(int32_t kind) {
    switch (kind) {
        case 1: return "打开";
        case 2: return "新增";
        case 4: return "修改";
        case 8: return "删除";
        default: return "类别 " + std::to_string(kind);
    }
}

}  // namespace

std::optional<UserInfo> FindUser(Database::Impl& d, const std::string& props) {
    // Trimmed first, so a login of blanks counts as no user.
    const std::string login = runtime::text::Trim(LoginProps::Parse(props).User());
    if (login.empty()) return std::nullopt;
    // logins compare without regard to case
    sql::Query q(d, "SELECT fuserid, flogin, fisadmin FROM users WHERE lower(flogin) = ?");
    q.Bind(runtime::text::ToLowerAscii(login)).Exec();
    if (!q.Next()) return std::nullopt;
    return UserInfo{q.Int(0), q.Text(1), q.Bool(2)};
}

bool HasRight(Database::Impl& d, const std::string& props, int32_t subsystem, int32_t right, int32_t kind) {
    // Checked before the admin test, so even an admin is refused a kind of 0 or less.
    if (kind <= 0) return false;
    auto user = FindUser(d, props);
    if (!user) return false;
    if (user->admin) return true;
    sql::Query q(d, "SELECT fkinds FROM user_rights WHERE fuserid = ? AND fsubsystem = ? AND frightid = ?");
    q.Bind(user->id).Bind(subsystem).Bind(right).Exec();
    // fkinds is a bit mask and only the first matching row is read: stored 5 (1 | 4) grants kind 4
    // but refuses kind 6, since 5 & 6 = 4.
    return q.Next() && (q.Int(0) & kind) == kind;
}

void DemandRight(Database::Impl& d, const std::string& props, int32_t subsystem, int32_t right, int32_t kind) {
    if (HasRight(d, props, subsystem, right, kind)) return;
    const std::string user = runtime::text::Trim(LoginProps::Parse(props).User());
    std::string who = user.empty() ? std::string("当前登录没有用户，") : "用户“" + user + "”";
    // A named login is looked up again only to add that it does not exist to the message.
    if (!user.empty() && !FindUser(d, props)) who += "不存在，";
    throw runtime::Error(runtime::err::kNoRight,
                         who + "没有该操作的权限（子系统 " + std::to_string(subsystem) + "，权限 " +
                             std::to_string(right) + "，操作：" + KindName(kind) + "）。",
                         "TRSBase.SecurityInfo");
}

bool HasClassRight(Database::Impl& d, const std::string& props, int32_t schemeId) {
    auto user = FindUser(d, props);
    if (!user) return false;
    sql::Query s(d, "SELECT 1 FROM schemes WHERE fid = ?");
    s.Bind(schemeId).Exec();
    // An unknown scheme is refused even for an admin.
    if (!s.Next()) return false;
    if (user->admin) return true;
    sql::Query q(d, "SELECT 1 FROM class_rights WHERE fuserid = ? AND fclassid = ?");
    q.Bind(user->id).Bind(schemeId).Exec();
    return q.Next();
}

}  // namespace services
