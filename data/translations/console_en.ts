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
        <source>显示其他用户的更改(&amp;U)</source>
        <translation>Show other &amp;users' changes</translation>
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
<context>
    <name>Controls</name>
    <message>
        <source>报表列表</source>
        <translation>Report List</translation>
    </message>
    <message>
        <source>报表项目</source>
        <translation>Report Items</translation>
    </message>
    <message>
        <source>合并单位</source>
        <translation>Consolidation Units</translation>
    </message>
    <message>
        <source>外币报表折算</source>
        <translation>Foreign Currency Report Translation</translation>
    </message>
    <message>
        <source>投资变动</source>
        <translation>Investment Changes</translation>
    </message>
    <message>
        <source>报表模板管理</source>
        <translation>Report Templates</translation>
    </message>
    <message>
        <source>抵销分录</source>
        <translation>Elimination Entries</translation>
    </message>
    <message>
        <source>外部审计关系</source>
        <translation>External Audit Relations</translation>
    </message>
    <message>
        <source>项目差异关系</source>
        <translation>Item Difference Relations</translation>
    </message>
    <message>
        <source>内部利息抵销</source>
        <translation>Internal Interest Elimination</translation>
    </message>
    <message>
        <source>合并工作向导</source>
        <translation>Consolidation Work Wizard</translation>
    </message>
    <message>
        <source>合并初始化向导</source>
        <translation>Consolidation Setup Wizard</translation>
    </message>
    <message>
        <source>抵销分录查询</source>
        <translation>Elimination Entry Query</translation>
    </message>
    <message>
        <source>历史汇率</source>
        <translation>Historical Rates</translation>
    </message>
    <message>
        <source>折算方案设置</source>
        <translation>Translation Scheme Settings</translation>
    </message>
    <message>
        <source>合并范围</source>
        <translation>Consolidation Scope</translation>
    </message>
    <message>
        <source>外币折算</source>
        <translation>Currency Translation</translation>
    </message>
    <message>
        <source>抵销核对</source>
        <translation>Elimination Check</translation>
    </message>
    <message>
        <source>汇兑差额抵销</source>
        <translation>Exchange Difference Elimination</translation>
    </message>
    <message>
        <source>调整分录模板</source>
        <translation>Adjusting Entry Templates</translation>
    </message>
    <message>
        <source>报表项目数据</source>
        <translation>Report Item Data</translation>
    </message>
    <message>
        <source>调整分录</source>
        <translation>Adjusting Entries</translation>
    </message>
    <message>
        <source>抵销项目数据</source>
        <translation>Elimination Item Data</translation>
    </message>
    <message>
        <source>勾稽关系检查</source>
        <translation>Cross-check of Report Relations</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Rights Management</translation>
    </message>
    <message>
        <source>投资抵销数据</source>
        <translation>Investment Elimination Data</translation>
    </message>
    <message>
        <source>报表检查</source>
        <translation>Report Check</translation>
    </message>
    <message>
        <source>系统参数</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source>合并任务</source>
        <translation>Consolidation Tasks</translation>
    </message>
    <message>
        <source>报表附注</source>
        <translation>Report Notes</translation>
    </message>
    <message>
        <source>持股关系</source>
        <translation>Shareholdings</translation>
    </message>
    <message>
        <source>快速报表</source>
        <translation>Quick Reports</translation>
    </message>
    <message>
        <source>关系分配</source>
        <translation>Relation Assignment</translation>
    </message>
    <message>
        <source>汇率录入</source>
        <translation>Rate Entry</translation>
    </message>
    <message>
        <source>报表重算</source>
        <translation>Report Recalculation</translation>
    </message>
    <message>
        <source>动态项目数据</source>
        <translation>Dynamic Item Data</translation>
    </message>
    <message>
        <source>公司差异关系分配</source>
        <translation>Company Difference Relation Assignment</translation>
    </message>
    <message>
        <source>方案差异关系分配</source>
        <translation>Scheme Difference Relation Assignment</translation>
    </message>
    <message>
        <source>报表监控</source>
        <translation>Report Monitor</translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation>Data Types</translation>
    </message>
    <message>
        <source>结转项目</source>
        <translation>Carry-forward Items</translation>
    </message>
    <message>
        <source>汇总抵销</source>
        <translation>Summary Elimination</translation>
    </message>
    <message>
        <source>股权结构</source>
        <translation>Equity Structure</translation>
    </message>
    <message>
        <source>抵销调整分录</source>
        <translation>Elimination Adjusting Entries</translation>
    </message>
    <message>
        <source>抵销关系</source>
        <translation>Elimination Relations</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>No Access</translation>
    </message>
    <message>
        <source>报表查看</source>
        <translation>Report View</translation>
    </message>
    <message>
        <source>凭证编辑</source>
        <translation>Voucher Editor</translation>
    </message>
    <message>
        <source>报表维护</source>
        <translation>Report Maintenance</translation>
    </message>
    <message>
        <source>组合查询</source>
        <translation>Combined Query</translation>
    </message>
    <message>
        <source>全部关联方案</source>
        <translation>All Relation Schemes</translation>
    </message>
    <message>
        <source>往来关联方案</source>
        <translation>Intercompany Relation Schemes</translation>
    </message>
    <message>
        <source>当前节点</source>
        <translation>Current node</translation>
    </message>
    <message>
        <source>合并方案类型</source>
        <translation>Consolidation scheme type</translation>
    </message>
    <message>
        <source>合并方案</source>
        <translation>Consolidation scheme</translation>
    </message>
    <message>
        <source>方案版本</source>
        <translation>Scheme version</translation>
    </message>
    <message>
        <source>使用工具栏</source>
        <translation>Uses the toolbar</translation>
    </message>
    <message>
        <source>附加信息</source>
        <translation>Extra information</translation>
    </message>
    <message>
        <source>报表期间</source>
        <translation>Report period</translation>
    </message>
    <message>
        <source>转到功能</source>
        <translation>Go to Function</translation>
    </message>
    <message>
        <source>刷新树节点</source>
        <translation>Refresh Tree Node</translation>
    </message>
    <message>
        <source>重设工具栏</source>
        <translation>Set Toolbar</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close Window</translation>
    </message>
    <message>
        <source>打开报表查看</source>
        <translation>Open Report View</translation>
    </message>
    <message>
        <source>错误：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>功能 %1 · %2</source>
        <translation>Function %1 · %2</translation>
    </message>
    <message>
        <source>合并报表子系统</source>
        <translation>Consolidated Statements subsystem</translation>
    </message>
    <message>
        <source>这是另一子系统功能的占位控件（%1）：它显示导航器交给它的内容，并可向导航器发送通知。</source>
        <translation>This is a stand-in for a function of another subsystem (%1): it shows what the navigator handed over and can send the navigator notifications.</translation>
    </message>
    <message>
        <source>导航器交给的上下文</source>
        <translation>Context handed over by the navigator</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>收到的调用：</source>
        <translation>Calls received:</translation>
    </message>
    <message>
        <source>试用导航器通知</source>
        <translation>Try the navigator's notifications</translation>
    </message>
    <message>
        <source>值（对象编号、RefreshTemplate、报表名）</source>
        <translation>Value (object number, RefreshTemplate, report name)</translation>
    </message>
    <message>
        <source>报表</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>%1，报表日期 %2（%3 年第 %4 期）</source>
        <translation>%1, report date %2 (year %3, period %4)</translation>
    </message>
    <message>
        <source>报表期间（不可读）</source>
        <translation>Report period (unreadable)</translation>
    </message>
    <message>
        <source>（对象）</source>
        <translation>(object)</translation>
    </message>
    <message>
        <source>无效的%1编号：%2。</source>
        <translation>Invalid %1 number: %2.</translation>
    </message>
    <message>
        <source>%1 %2 不存在。</source>
        <translation>%1 %2 does not exist.</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>没有连接数据库。</source>
        <translation>No database is connected.</translation>
    </message>
    <message>
        <source>母公司</source>
        <translation>Parent company</translation>
    </message>
    <message>
        <source>第二类公司</source>
        <translation>Second-class company</translation>
    </message>
    <message>
        <source>子公司</source>
        <translation>Subsidiary</translation>
    </message>
    <message>
        <source>请输入名称：名称不能为空，也不能只有空格。</source>
        <translation>Please enter a name: it cannot be empty or only blanks.</translation>
    </message>
    <message>
        <source>名称不能含有路径分隔符“\”，请改用其他字符。</source>
        <translation>A name cannot contain the path separator "\"; please use another character.</translation>
    </message>
    <message>
        <source>名称不能含有控制字符（%1），请删除它。</source>
        <translation>A name cannot contain a control character (%1); please remove it.</translation>
    </message>
    <message>
        <source>名称不能含有改变文字方向的字符（%1），请删除它。</source>
        <translation>A name cannot contain a character that changes the text direction (%1); please remove it.</translation>
    </message>
    <message>
        <source>名称含有无效的字符编码，请重新输入。</source>
        <translation>The name has an invalid character encoding; please type it again.</translation>
    </message>
    <message>
        <source>请输入名称：名称不能只有空格或不可见的字符。</source>
        <translation>Please enter a name: it cannot consist of blanks or invisible characters only.</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>没有给出要修改的%1（FID）。</source>
        <translation>The %1 to change was not given (FID).</translation>
    </message>
    <message>
        <source>合并方案 %1 %2 的合并结构：</source>
        <translation>Consolidation structure of scheme %1 %2:</translation>
    </message>
    <message>
        <source>没有编号为 %1 的合并方案。</source>
        <translation>There is no consolidation scheme with number %1.</translation>
    </message>
    <message>
        <source>合并结构</source>
        <translation>Consolidation Structure</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>编码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>汇率体系</source>
        <translation>Exchange-rate system</translation>
    </message>
    <message>
        <source>不支持的编辑方式 %1。</source>
        <translation>Unsupported editing mode %1.</translation>
    </message>
    <message>
        <source>新增汇率体系</source>
        <translation>New Exchange-rate System</translation>
    </message>
    <message>
        <source>修改汇率体系</source>
        <translation>Change Exchange-rate System</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>编码：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>本位币名称：</source>
        <translation>Base currency:</translation>
    </message>
    <message>
        <source>本位币编码：</source>
        <translation>Base currency code:</translation>
    </message>
    <message>
        <source>外币折算方案</source>
        <translation>Currency translation scheme</translation>
    </message>
    <message>
        <source>新增外币折算方案</source>
        <translation>New Currency Translation Scheme</translation>
    </message>
    <message>
        <source>修改外币折算方案</source>
        <translation>Change Currency Translation Scheme</translation>
    </message>
    <message>
        <source>汇率体系：</source>
        <translation>Exchange-rate system:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remark:</translation>
    </message>
    <message>
        <source>（新公司）</source>
        <translation>(new company)</translation>
    </message>
    <message>
        <source>合并方案 %1 %2 的版本：</source>
        <translation>Versions of consolidation scheme %1 %2:</translation>
    </message>
    <message>
        <source>当前版本</source>
        <translation>Current version</translation>
    </message>
    <message>
        <source>合并方案版本历史</source>
        <translation>Scheme Version History</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>生效日期</source>
        <translation>Valid from</translation>
    </message>
    <message>
        <source>失效日期</source>
        <translation>Valid to</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>签入合并方案 %1 %2 的当前配置（演示数据库不保存签入的版本）：</source>
        <translation>Check in the current set-up of consolidation scheme %1 %2 (the demo database keeps no checked-in versions):</translation>
    </message>
    <message>
        <source>没有编号为 %1 的合并方案，没有可签入的配置。</source>
        <translation>There is no consolidation scheme with number %1; nothing to check in.</translation>
    </message>
    <message>
        <source>签入合并方案</source>
        <translation>Check In Scheme</translation>
    </message>
    <message>
        <source>公司编码</source>
        <translation>Company code</translation>
    </message>
    <message>
        <source>公司名称</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>新增合并方案类型</source>
        <translation>New Scheme Type</translation>
    </message>
    <message>
        <source>（无，一级方案）</source>
        <translation>(none, a top-level scheme)</translation>
    </message>
    <message>
        <source>上级方案“%1”不属于合并方案类型“%2”。</source>
        <translation>The parent scheme "%1" does not belong to the scheme type "%2".</translation>
    </message>
    <message>
        <source>新增合并方案</source>
        <translation>New Consolidation Scheme</translation>
    </message>
    <message>
        <source>方案类型：</source>
        <translation>Scheme type:</translation>
    </message>
    <message>
        <source>上级方案：</source>
        <translation>Parent scheme:</translation>
    </message>
    <message>
        <source>生效日期：</source>
        <translation>Valid from:</translation>
    </message>
    <message>
        <source>合并方案“%1”不属于合并方案类型 %2。</source>
        <translation>The consolidation scheme "%1" does not belong to scheme type %2.</translation>
    </message>
    <message>
        <source>增加合营公司</source>
        <translation>Add Joint Venture</translation>
    </message>
    <message>
        <source>增加公司</source>
        <translation>Add Company</translation>
    </message>
    <message>
        <source>合并方案：</source>
        <translation>Consolidation scheme:</translation>
    </message>
    <message>
        <source>已有公司：</source>
        <translation>Existing company:</translation>
    </message>
    <message>
        <source>新公司名称：</source>
        <translation>New company name:</translation>
    </message>
    <message>
        <source>新公司编码：</source>
        <translation>New company code:</translation>
    </message>
    <message>
        <source>控股公司</source>
        <translation>Holding company</translation>
    </message>
    <message>
        <source>已有名为“%1”的公司，请在“已有公司”中选择它。</source>
        <translation>A company named "%1" exists already; please choose it under "Existing company".</translation>
    </message>
    <message>
        <source>合并方案“%1”已有控股公司“%2”，一个合并方案只能有一个控股公司。</source>
        <translation>The consolidation scheme "%1" has the holding company "%2" already; a scheme can have only one.</translation>
    </message>
    <message>
        <source>修改合并方案类型</source>
        <translation>Change Scheme Type</translation>
    </message>
    <message>
        <source>修改合并方案</source>
        <translation>Change Consolidation Scheme</translation>
    </message>
    <message>
        <source>公司标记“%1”缺少第二段（公司编号），无法确定要修改的公司。</source>
        <translation>The company tag "%1" lacks its second part (the company number), so the company to change is unknown.</translation>
    </message>
    <message>
        <source>公司</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>修改合营公司</source>
        <translation>Change Joint Venture</translation>
    </message>
    <message>
        <source>修改公司</source>
        <translation>Change Company</translation>
    </message>
    <message>
        <source>已有名为“%1”的公司。</source>
        <translation>A company named "%1" exists already.</translation>
    </message>
    <message>
        <source>没有给出要移动的合并方案（FClassID）。</source>
        <translation>The scheme to move was not given (FClassID).</translation>
    </message>
    <message>
        <source>方案不允许跨方案类型移动。</source>
        <translation>A scheme cannot move to another scheme type.</translation>
    </message>
    <message>
        <source>不能把方案移到它自己之下。</source>
        <translation>A scheme cannot move below itself.</translation>
    </message>
    <message>
        <source>月报表</source>
        <translation>Monthly Report</translation>
    </message>
    <message>
        <source>日报表</source>
        <translation>Daily Report</translation>
    </message>
    <message>
        <source>季报表</source>
        <translation>Quarterly Report</translation>
    </message>
    <message>
        <source>半年报表</source>
        <translation>Half-yearly Report</translation>
    </message>
    <message>
        <source>年报表</source>
        <translation>Annual Report</translation>
    </message>
</context>
</TS>
