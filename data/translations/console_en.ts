<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Console</name>
    <message>
        <source>Quenta ERP 控制台</source>
        <translation>Quenta ERP Console</translation>
    </message>
    <message>
        <source>功能(&amp;F)</source>
        <translation>&amp;Functions</translation>
    </message>
    <message>
        <source>合并报表</source>
        <translation>Consolidated Statements</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>System Management</translation>
    </message>
    <message>
        <source>报表维护</source>
        <translation>Report Maintenance</translation>
    </message>
    <message>
        <source>数据导入</source>
        <translation>Data Import</translation>
    </message>
    <message>
        <source>组合查询</source>
        <translation>Combined Query</translation>
    </message>
    <message>
        <source>集团导出</source>
        <translation>Group Export</translation>
    </message>
    <message>
        <source>集团导入</source>
        <translation>Group Import</translation>
    </message>
    <message>
        <source>报表维护（账务）</source>
        <translation>Report Maintenance (Ledger)</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>导航器回到上次离开的位置(&amp;R)</source>
        <translation>&amp;Reopen the navigator where I left it</translation>
    </message>
    <message>
        <source>窗口(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>层叠(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>平铺(&amp;T)</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>关闭全部(&amp;A)</source>
        <translation>Close &amp;All</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>系统(&amp;S)</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Quenta 合并报表系统 — 控制台</source>
        <translation>Quenta consolidated statements — console</translation>
    </message>
    <message>
        <source>目录树(&amp;T)</source>
        <translation>&amp;Tree Pane</translation>
    </message>
    <message>
        <source>节点属性(&amp;N)</source>
        <translation>&amp;Node Properties</translation>
    </message>
    <message>
        <source>列表项属性(&amp;L)</source>
        <translation>&amp;List Item Properties</translation>
    </message>
    <message>
        <source>帮助手册(&amp;C)</source>
        <translation>Help &amp;Contents</translation>
    </message>
    <message>
        <source>关闭窗口(&amp;X)</source>
        <translation>&amp;Close Window</translation>
    </message>
    <message>
        <source>上下文 (Show)：</source>
        <translation>Context (Show):</translation>
    </message>
    <message>
        <source>收到的调用：</source>
        <translation>Calls received:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>找不到 libQuenta.so（可执行文件所在目录、../lib 或 ../lib/quenta）</source>
        <translation>libQuenta.so not found (in the executable&apos;s folder, ../lib or ../lib/quenta)</translation>
    </message>
    <message>
        <source>启动失败：</source>
        <translation>Start-up failed: </translation>
    </message>
    <message>
        <source>值（对象编号、RefreshTemplate、报表名）</source>
        <translation>Value (object number, RefreshTemplate, report name)</translation>
    </message>
    <message>
        <source>错误：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>无法保存设置 %1：设置文件不能写入。</source>
        <translation>Cannot save the setting %1: the settings file cannot be written.</translation>
    </message>
    <message>
        <source>控制台已切换到新的语言。子系统的窗口要在重新启动后才完全显示新的语言。现在重新启动吗？数据库、用户和打开的功能都会恢复。</source>
        <translation>The console has switched to the new language. The subsystem&apos;s windows show it fully only after a restart. Restart now? The same database, user and open functions come back.</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>数据库正忙：别的用户正在修改，等待超时。请稍后再试。</source>
        <translation>The database is busy: another user is changing it, and the wait timed out. Please try again later.</translation>
    </message>
    <message>
        <source>数据库是只读的，修改没有保存。</source>
        <translation>The database is read-only; the change was not saved.</translation>
    </message>
    <message>
        <source>数据库是只读的，修改没有保存：%1</source>
        <translation>The database is read-only; the change was not saved: %1</translation>
    </message>
    <message>
        <source>数据库操作失败：%1</source>
        <translation>The database operation failed: %1</translation>
    </message>
    <message>
        <source>%1：%2 不是 Quenta 的数据库（not a Quenta database）。%3</source>
        <translation>%1: %2 is not a Quenta database. %3</translation>
    </message>
    <message>
        <source>里面有别的程序的表，演示数据只建在空数据库中。</source>
        <translation>It holds another program's tables; the demo data go only into an empty database.</translation>
    </message>
    <message>
        <source>它是空的；要在其中建立演示数据，请加 --create-demo。</source>
        <translation>It is empty; start with --create-demo to create the demo data in it.</translation>
    </message>
    <message>
        <source>%1：%2 所在的文件夹不能写入，而它的日志 %2-wal 中还有没有写进数据库的修改，只读时无法读到它们。请在能写入的文件夹中打开一次。</source>
        <translation>%1: the folder of %2 cannot be written, and its log %2-wal holds changes not yet in the database, which cannot be read read-only. Open it once in a folder that can be written.</translation>
    </message>
    <message>
        <source>%1：%2 被别的程序锁住了，等了 %3 秒仍不能读取，无法打开。</source>
        <translation>%1: %2 is locked by another program and could not be read within %3 seconds; it cannot be opened.</translation>
    </message>
</context>
</TS>
