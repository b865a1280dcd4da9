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
</context>
</TS>
