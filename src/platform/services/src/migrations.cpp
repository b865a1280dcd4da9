#include "migrations.h"

// A name's key as NameKey makes it, computed by the database so that no write can store a
// wrong one: no ASCII, no-break or ideographic blanks around it, and ASCII letters folded
// (lower() folds no other letters in SQLite, nor in PostgreSQL under the byte-order collation).
#define QUENTA_NAME_KEY(column) "lower(trim(" column ", ' \t\r\n\u00A0\u3000'){C})"

namespace services {

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> all = {
        // 1: tables
        {
            "CREATE TABLE meta (fkey TEXT PRIMARY KEY, fvalue TEXT NOT NULL)",
            "CREATE TABLE users (fuserid INTEGER PRIMARY KEY, flogin TEXT NOT NULL, fname TEXT NOT NULL,"
            " fisadmin INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE user_rights (fuserid INTEGER NOT NULL, fsubsystem INTEGER NOT NULL,"
            " frightid INTEGER NOT NULL, fkinds INTEGER NOT NULL, PRIMARY KEY (fuserid, fsubsystem, frightid))",
            "CREATE TABLE class_rights (fuserid INTEGER NOT NULL, fclassid INTEGER NOT NULL,"
            " PRIMARY KEY (fuserid, fclassid))",
            "CREATE TABLE cycles (fcycleid INTEGER PRIMARY KEY, fcyclename TEXT NOT NULL, ftype INTEGER NOT NULL,"
            " fyear INTEGER NOT NULL, fmonths INTEGER NOT NULL, fweeks INTEGER NOT NULL, fdays INTEGER NOT NULL,"
            " fkind INTEGER NOT NULL)",
            "CREATE TABLE obj_types (ftypeid INTEGER PRIMARY KEY, ftypename TEXT NOT NULL)",
            "CREATE TABLE scheme_types (fid INTEGER PRIMARY KEY, fname TEXT NOT NULL, fnumber TEXT NOT NULL,"
            " fpathid INTEGER NOT NULL)",
            "CREATE TABLE schemes (fid INTEGER PRIMARY KEY, fname TEXT NOT NULL, fnumber TEXT NOT NULL,"
            " ftypeid INTEGER NOT NULL REFERENCES scheme_types (fid), fparentid INTEGER NOT NULL,"
            " fvernumber INTEGER NOT NULL, fbegindate TEXT NOT NULL, fenddate TEXT, fpathid INTEGER NOT NULL)",
            "CREATE TABLE companies (fid INTEGER PRIMARY KEY, fname TEXT NOT NULL, fnumber TEXT NOT NULL)",
            "CREATE TABLE scheme_companies (fclassid INTEGER NOT NULL REFERENCES schemes (fid),"
            " fcompanyid INTEGER NOT NULL REFERENCES companies (fid), fkind INTEGER NOT NULL,"
            " fisholding INTEGER NOT NULL, fpathid INTEGER NOT NULL, PRIMARY KEY (fclassid, fcompanyid))",
            "CREATE TABLE rate_systems (fid INTEGER PRIMARY KEY, fname TEXT NOT NULL, fnumber TEXT NOT NULL,"
            " fbasecurrencyname TEXT NOT NULL, fbasecurrencynumber TEXT NOT NULL, foperator TEXT NOT NULL,"
            " fpathid INTEGER NOT NULL)",
            "CREATE TABLE currency_schemes (fid INTEGER PRIMARY KEY, fname TEXT NOT NULL, fnumber TEXT NOT NULL,"
            " fratesystemid INTEGER NOT NULL, fremark TEXT NOT NULL, fpathid INTEGER NOT NULL)",
            "CREATE TABLE tree_nodes (fscope INTEGER NOT NULL, fpathid INTEGER NOT NULL,"
            " fparentid INTEGER NOT NULL, fname TEXT NOT NULL, fnumber TEXT NOT NULL, ftype INTEGER NOT NULL,"
            " fdate TEXT NOT NULL, freadonly INTEGER NOT NULL, fvisible INTEGER NOT NULL,"
            " fdetail INTEGER NOT NULL, fremark TEXT NOT NULL, ficonname TEXT NOT NULL, ftag TEXT NOT NULL,"
            " flookview INTEGER NOT NULL, ffullpath TEXT NOT NULL, fpathkey TEXT{C} NOT NULL,"
            " fdeleted INTEGER NOT NULL, fshowtype INTEGER NOT NULL, findex INTEGER NOT NULL,"
            " PRIMARY KEY (fscope, fpathid))",
            "CREATE TABLE function_log (fid INTEGER PRIMARY KEY, ftime TEXT NOT NULL, fcode TEXT NOT NULL,"
            " fkind INTEGER NOT NULL, fdetail TEXT NOT NULL)",
        },
        // 2: indexes for the tree: path prefixes as ranges, children, lookups by id
        {
            "CREATE INDEX ix_tree_scope_key ON tree_nodes (fscope, fpathkey)",
            "CREATE INDEX ix_tree_parent ON tree_nodes (fparentid)",
            "CREATE INDEX ix_tree_pathid ON tree_nodes (fpathid)",
            "CREATE INDEX ix_schemes_type ON schemes (ftypeid, fparentid)",
        },
        // 3: a path taken in any scope (new shared objects); without it each check read the table
        {
            "CREATE INDEX ix_tree_key ON tree_nodes (fpathkey)",
        },
        // 4: a currency translation scheme's remark is its tree record's alone. Every write of
        // the remark reached the tree record, so the copy dropped here holds nothing newer.
        {
            "ALTER TABLE currency_schemes DROP COLUMN fremark",
        },
        // 5: free names and one holding company per scheme, backed by unique indexes, as the
        // checks inside the writes see them: siblings in one scope, siblings where a shared
        // record is one of them, company names. Rows that already break a rule stay as they
        // are, marked fduplicate and outside the index until a write gives them a free name
        // again; the first row of each clash keeps the index.
        {
            "ALTER TABLE tree_nodes ADD COLUMN fduplicate INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE companies ADD COLUMN fduplicate INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE scheme_companies ADD COLUMN fduplicate INTEGER NOT NULL DEFAULT 0",
            "UPDATE tree_nodes SET fduplicate = 1 WHERE EXISTS (SELECT 1 FROM tree_nodes o"
            " WHERE o.fparentid = tree_nodes.fparentid"
            " AND (o.fscope = tree_nodes.fscope OR (o.fscope <= 0 AND tree_nodes.fscope <= 0))"
            " AND (o.fpathid < tree_nodes.fpathid OR (o.fpathid = tree_nodes.fpathid AND o.fscope < tree_nodes.fscope))"
            " AND " QUENTA_NAME_KEY("o.fname") " = " QUENTA_NAME_KEY("tree_nodes.fname") ")",
            "UPDATE companies SET fduplicate = 1 WHERE EXISTS (SELECT 1 FROM companies o WHERE o.fid < companies.fid"
            " AND " QUENTA_NAME_KEY("o.fname") " = " QUENTA_NAME_KEY("companies.fname") ")",
            "UPDATE scheme_companies SET fduplicate = 1 WHERE fisholding = 1 AND EXISTS (SELECT 1 FROM scheme_companies o"
            " WHERE o.fclassid = scheme_companies.fclassid AND o.fisholding = 1"
            " AND o.fcompanyid < scheme_companies.fcompanyid)",
            "CREATE UNIQUE INDEX ux_tree_sibling_name ON tree_nodes (fparentid, fscope, " QUENTA_NAME_KEY("fname") ")"
            " WHERE fduplicate = 0",
            "CREATE UNIQUE INDEX ux_tree_shared_sibling_name ON tree_nodes (fparentid, " QUENTA_NAME_KEY("fname") ")"
            " WHERE fscope <= 0 AND fduplicate = 0",
            "CREATE UNIQUE INDEX ux_company_name ON companies (" QUENTA_NAME_KEY("fname") ") WHERE fduplicate = 0",
            "CREATE UNIQUE INDEX ux_scheme_holding ON scheme_companies (fclassid) WHERE fisholding = 1 AND fduplicate = 0",
        },
        // 6: the next id of each id column ("table.column"), never handed out again once taken.
        // Until a column's first new id, its largest id stands in for the mark.
        {
            "CREATE TABLE id_marks (fname TEXT PRIMARY KEY, fnext INTEGER NOT NULL)",
        },
        // 7: what each write changed, for the other consoles: kind 0 created, 1 changed,
        // 2 moved, 3 deleted; paths as the tree showed them; the writer is one opened database.
        {
            "CREATE TABLE object_changes (fseq {SEQ}, ftable TEXT NOT NULL, fobjectid INTEGER NOT NULL,"
            " fpath TEXT NOT NULL, ffolderpath TEXT NOT NULL, foldfolderpath TEXT NOT NULL, fkind INTEGER NOT NULL,"
            " fwriter TEXT NOT NULL, ftime TEXT NOT NULL)",
        },
    };
    return all;
}

int Migrate(Database::Impl& d) {
    // The version is read holding the write lock: two consoles never apply the same migration.
    sql::Transaction tx(d);
    sql::Exec(d, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    int version = 0;
    {
        sql::Query q(d, "SELECT MAX(version) FROM schema_version");
        q.Exec();
        if (q.Next() && !q.IsNull(0)) version = q.Int(0);
    }
    const auto& all = Migrations();
    if (version > static_cast<int>(all.size()))
        throw runtime::Error(kDatabaseError,
                             "数据库版本 " + std::to_string(version) + " 比程序支持的版本更新，请升级程序。",
                             "Quenta.Services");
    for (int v = version + 1; v <= static_cast<int>(all.size()); ++v) {
        for (const char* statement : all[v - 1]) {
            QString text = QString::fromUtf8(statement);
            text.replace(QStringLiteral("{C}"), d.pg() ? QStringLiteral(" COLLATE \"C\"") : QString());
            // A sequence never handed out twice, not even once its rows are pruned.
            text.replace(QStringLiteral("{SEQ}"), d.pg() ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                                         : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
            sql::Exec(d, text);
        }
        sql::Query q(d, "INSERT INTO schema_version (version) VALUES (?)");
        q.Bind(v).Exec();
        version = v;
    }
    tx.Commit();
    return version;
}

}  // namespace services
