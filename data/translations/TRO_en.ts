<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>TRO</name>
    <message>
        <source>合并报表系统</source>
        <translation>Consolidated Statements System</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>System Management</translation>
    </message>
    <message>
        <source>报表模板</source>
        <translation>Report Templates</translation>
    </message>
    <message>
        <source>汇率体系</source>
        <translation>Exchange Rate Systems</translation>
    </message>
    <message>
        <source>外币折算方案</source>
        <translation>Currency Translation Schemes</translation>
    </message>
    <message>
        <source>合并方案</source>
        <translation>Consolidation Schemes</translation>
    </message>
    <message>
        <source>合并报表</source>
        <translation>Consolidated Statements</translation>
    </message>
    <message>
        <source>合并报表不支持Windows98繁体版！</source>
        <translation>Consolidated Statements does not support Traditional Chinese Windows 98!</translation>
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
        <source>您确信要删除名称为： %1 的 %2 吗？</source>
        <translation>Are you sure you want to delete the %2 named: %1?</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>期[</source>
        <translation>Period [</translation>
    </message>
    <message>
        <source>设置报表期间</source>
        <translation>Set Report Period</translation>
    </message>
    <message>
        <source>合并方案类型：</source>
        <translation>Consolidation scheme type:</translation>
    </message>
    <message>
        <source>设定当前报表期间</source>
        <translation>Set Current Report Period</translation>
    </message>
    <message>
        <source>报表日期：</source>
        <translation>Report date:</translation>
    </message>
    <message>
        <source>报表周期：</source>
        <translation>Report cycle:</translation>
    </message>
    <message>
        <source>当前年份：</source>
        <translation>Current year:</translation>
    </message>
    <message>
        <source>当前期间：</source>
        <translation>Current period:</translation>
    </message>
    <message>
        <source>系统管理(&amp;M)</source>
        <translation>System &amp;Management</translation>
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
        <source>当前报表方案：</source>
        <translation>Current report scheme:</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>隐藏(&amp;H)</source>
        <translation>&amp;Hide</translation>
    </message>
    <message>
        <source>Z/5合并报表</source>
        <translation>Z/5 Consolidated Statements</translation>
    </message>
    <message>
        <source>[Z/5合并报表]内容</source>
        <translation>[Z/5 Consolidated Statements] Contents</translation>
    </message>
    <message>
        <source>显示(&amp;S)</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>大图标</source>
        <translation>Large Icons</translation>
    </message>
    <message>
        <source>小图标</source>
        <translation>Small Icons</translation>
    </message>
    <message>
        <source>列表</source>
        <translation>List</translation>
    </message>
    <message>
        <source>详细信息</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>New</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>方案归档</source>
        <translation>Archive Scheme</translation>
    </message>
    <message>
        <source>将当前方案类型中的配置归档</source>
        <translation>Archive the configuration of the current scheme type</translation>
    </message>
    <message>
        <source>合并结构</source>
        <translation>Consolidation Structure</translation>
    </message>
    <message>
        <source>历史版本</source>
        <translation>History Versions</translation>
    </message>
    <message>
        <source>显示历史版本方案的信息</source>
        <translation>Show information on earlier versions of schemes</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>新建文件夹</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>设定当前方案类型和期间</source>
        <translation>Set the current scheme type and period</translation>
    </message>
    <message>
        <source>导航</source>
        <translation>Navigate</translation>
    </message>
    <message>
        <source>初始化导航图</source>
        <translation>Initialise the navigation map</translation>
    </message>
    <message>
        <source>显示合并结构</source>
        <translation>Show Consolidation Structure</translation>
    </message>
    <message>
        <source>显示合并结构。</source>
        <translation>Show the consolidation structure.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭报表</source>
        <translation>Close Report</translation>
    </message>
    <message>
        <source>关闭报表。</source>
        <translation>Close the report.</translation>
    </message>
    <message>
        <source>重排图标(&amp;A)</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>重排图标</source>
        <translation>Arrange icons</translation>
    </message>
    <message>
        <source>垂直平铺(&amp;V)</source>
        <translation>Tile &amp;Vertically</translation>
    </message>
    <message>
        <source>垂直平铺窗口</source>
        <translation>Tile windows vertically</translation>
    </message>
    <message>
        <source>水平平铺(&amp;H)</source>
        <translation>Tile &amp;Horizontally</translation>
    </message>
    <message>
        <source>水平平铺窗口</source>
        <translation>Tile windows horizontally</translation>
    </message>
    <message>
        <source>层叠(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>层叠窗口</source>
        <translation>Cascade windows</translation>
    </message>
    <message>
        <source>帮助手册(&amp;C)</source>
        <translation>Help &amp;Contents</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>关于系统</source>
        <translation>About the system</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Exit the system</translation>
    </message>
    <message>
        <source>重新登录</source>
        <translation>Log In Again</translation>
    </message>
    <message>
        <source>退出系统(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>公司</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>子公司</source>
        <translation>Subsidiary</translation>
    </message>
    <message>
        <source>修改合并方法</source>
        <translation>Change the consolidation method</translation>
    </message>
    <message>
        <source>Z/5合并报表\系统管理\合并方案</source>
        <translation>Z/5 Consolidated Statements\System Management\Consolidation Schemes</translation>
    </message>
    <message>
        <source>产业</source>
        <translation>Industries</translation>
    </message>
    <message>
        <source>中国人民银行外汇牌价</source>
        <translation>People&apos;s Bank of China Exchange Rates</translation>
    </message>
    <message>
        <source>Z/5合并报表\系统管理\报表模板</source>
        <translation>Z/5 Consolidated Statements\System Management\Report Templates</translation>
    </message>
    <message>
        <source>Z/5合并报表\系统管理\报表模板\合并报表模板</source>
        <translation>Z/5 Consolidated Statements\System Management\Report Templates\Consolidated Report Templates</translation>
    </message>
    <message>
        <source>Z/5合并报表\系统管理\报表模板\个别报表模板</source>
        <translation>Z/5 Consolidated Statements\System Management\Report Templates\Individual Report Templates</translation>
    </message>
    <message>
        <source>\系统管理\</source>
        <translation>\System Management\</translation>
    </message>
    <message>
        <source>系统未完成初始化或者当前日期没有有效的合并方案。</source>
        <translation>The system has not been initialised, or there is no valid consolidation scheme at the current date.</translation>
    </message>
    <message>
        <source>没有权限，不能执行该操作</source>
        <translation>You have no right to perform this operation</translation>
    </message>
    <message>
        <source>未知的功能调用</source>
        <translation>Unknown function call</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>No right</translation>
    </message>
    <message>
        <source>错误描述:</source>
        <translation>Error description:</translation>
    </message>
    <message>
        <source>目标位置不存在！</source>
        <translation>The target location does not exist!</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>编码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>本位币名称</source>
        <translation>Base Currency Name</translation>
    </message>
    <message>
        <source>本位币编码</source>
        <translation>Base Currency Code</translation>
    </message>
    <message>
        <source>折算方式</source>
        <translation>Translation Method</translation>
    </message>
    <message>
        <source>合并报表模板</source>
        <translation>Consolidated Report Templates</translation>
    </message>
    <message>
        <source>个别报表模板</source>
        <translation>Individual Report Templates</translation>
    </message>
    <message>
        <source>不能修改控股公司！</source>
        <translation>The holding company cannot be changed!</translation>
    </message>
    <message>
        <source>不能删除系统路径！</source>
        <translation>A system path cannot be deleted!</translation>
    </message>
    <message>
        <source>当前数据项为只读属性，不允许删除！</source>
        <translation>The current data Project is read-only and cannot be deleted!</translation>
    </message>
    <message>
        <source>类　　型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>位　　置：</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>创建时间：</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>备　　注：</source>
        <translation>Remark:</translation>
    </message>
    <message>
        <source>只读</source>
        <translation>Read-only</translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>权限(&amp;P)</source>
        <translation>&amp;Permissions</translation>
    </message>
    <message>
        <source>方案不允许跨方案类型移动。</source>
        <translation>A scheme cannot be moved to another scheme type.</translation>
    </message>
    <message>
        <source>注意：移动方案的操作会影响合并范围，您确信要移动方案吗?</source>
        <translation>Note: moving a scheme changes the consolidation scope. Are you sure you want to move the scheme?</translation>
    </message>
    <message>
        <source>源方案:</source>
        <translation>Source scheme:</translation>
    </message>
    <message>
        <source>目的方案:</source>
        <translation>Target scheme:</translation>
    </message>
    <message>
        <source>方案下成为其子方案吗？</source>
        <translation> - move it below this scheme as a sub-scheme?</translation>
    </message>
    <message>
        <source>&apos;方案类型下成为其一级方案吗？</source>
        <translation>&apos; - move it below this scheme type as a first-level scheme?</translation>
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
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>错误号</source>
        <translation>Error number</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>每日提示</source>
        <translation>Tip of the Day</translation>
    </message>
    <message>
        <source>您知道吗？</source>
        <translation>Did you know?</translation>
    </message>
    <message>
        <source>下一条(&amp;N)</source>
        <translation>&amp;Next Tip</translation>
    </message>
    <message>
        <source>启动时显示提示(&amp;S)</source>
        <translation>&amp;Show tips at start-up</translation>
    </message>
    <message>
        <source>在导航图中单击功能节点即可打开相应的功能。</source>
        <translation>Click a function node in the navigation tree to open its function.</translation>
    </message>
    <message>
        <source>按 F1 可以打开当前列表或节点的帮助主题。</source>
        <translation>Press F1 to open the help topic of the current list or node.</translation>
    </message>
    <message>
        <source>使用“切换”命令可以设定当前方案类型和报表期间。</source>
        <translation>Use the Switch command to set the current scheme type and report period.</translation>
    </message>
    <message>
        <source>可以把方案拖到同一方案类型中的另一个方案下。</source>
        <translation>You can drag a scheme onto another scheme of the same scheme type.</translation>
    </message>
    <message>
        <source>在列表中单击右键可以新增、修改或删除对象。</source>
        <translation>Right-click in the list to create, edit or delete objects.</translation>
    </message>
    <message>
        <source>没有该子系统的提示。</source>
        <translation>There are no tips for this subsystem.</translation>
    </message>
    <message>
        <source>系统设置与基础资料</source>
        <translation>System settings and master data</translation>
    </message>
    <message>
        <source>由集团统一下发</source>
        <translation>Issued by the group</translation>
    </message>
    <message>
        <source>基础设置</source>
        <translation>Basic Settings</translation>
    </message>
    <message>
        <source>报表项目</source>
        <translation>Report Items</translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation>Data Types</translation>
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
        <source>报表模板管理</source>
        <translation>Report Template Management</translation>
    </message>
    <message>
        <source>结转项目</source>
        <translation>Carry-forward Items</translation>
    </message>
    <message>
        <source>调整分录模板</source>
        <translation>Adjusting Entry Templates</translation>
    </message>
    <message>
        <source>系统参数</source>
        <translation>System Parameters</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Rights Management</translation>
    </message>
    <message>
        <source>日报汇率录入</source>
        <translation>Daily Rate Entry</translation>
    </message>
    <message>
        <source>日报报表监控</source>
        <translation>Daily Report Monitor</translation>
    </message>
    <message>
        <source>日报处理</source>
        <translation>Daily Reports</translation>
    </message>
    <message>
        <source>日报折算</source>
        <translation>Daily Translation</translation>
    </message>
    <message>
        <source>日报核对</source>
        <translation>Daily Reconciliation</translation>
    </message>
    <message>
        <source>日报汇总</source>
        <translation>Daily Summary</translation>
    </message>
    <message>
        <source>旧版功能</source>
        <translation>Legacy Functions</translation>
    </message>
    <message>
        <source>已停用的功能入口</source>
        <translation>Retired function entries</translation>
    </message>
    <message>
        <source>方案报表</source>
        <translation>Scheme Reports</translation>
    </message>
    <message>
        <source>当前合并方案的工作区</source>
        <translation>Workspace of the current consolidation scheme</translation>
    </message>
    <message>
        <source>年度报表</source>
        <translation>Annual Reports</translation>
    </message>
    <message>
        <source>资产负债类</source>
        <translation>Balance Sheet</translation>
    </message>
    <message>
        <source>年度合并</source>
        <translation>Annual consolidation</translation>
    </message>
    <message>
        <source>季度报表</source>
        <translation>Quarterly Reports</translation>
    </message>
    <message>
        <source>利润类</source>
        <translation>Income Statement</translation>
    </message>
    <message>
        <source>个别报表</source>
        <translation>Individual Reports</translation>
    </message>
    <message>
        <source>月度报表</source>
        <translation>Monthly Reports</translation>
    </message>
    <message>
        <source>现金流量类</source>
        <translation>Cash Flow</translation>
    </message>
    <message>
        <source>数据查询</source>
        <translation>Data Queries</translation>
    </message>
    <message>
        <source>股权关系查询</source>
        <translation>Ownership Query</translation>
    </message>
    <message>
        <source>报表查询</source>
        <translation>Report Query</translation>
    </message>
    <message>
        <source>快速报表</source>
        <translation>Quick Reports</translation>
    </message>
    <message>
        <source>外币报表查询</source>
        <translation>Foreign Currency Report Query</translation>
    </message>
    <message>
        <source>系统参数快捷方式</source>
        <translation>System Parameters Shortcut</translation>
    </message>
    <message>
        <source>失效的快捷方式</source>
        <translation>Broken Shortcut</translation>
    </message>
    <message>
        <source>隐藏的检查</source>
        <translation>Hidden Check</translation>
    </message>
    <message>
        <source>报表重算（只读）</source>
        <translation>Report Recalculation (read-only)</translation>
    </message>
    <message>
        <source>内部记录</source>
        <translation>Internal Records</translation>
    </message>
    <message>
        <source>查询说明</source>
        <translation>Query Notes</translation>
    </message>
    <message>
        <source>合并准备</source>
        <translation>Consolidation Preparation</translation>
    </message>
    <message>
        <source>合并单位</source>
        <translation>Consolidation Units</translation>
    </message>
    <message>
        <source>合并范围</source>
        <translation>Consolidation Scope</translation>
    </message>
    <message>
        <source>持股关系</source>
        <translation>Shareholdings</translation>
    </message>
    <message>
        <source>股权结构</source>
        <translation>Ownership Structure</translation>
    </message>
    <message>
        <source>投资变动</source>
        <translation>Investment Changes</translation>
    </message>
    <message>
        <source>合并初始化向导</source>
        <translation>Consolidation Setup Wizard</translation>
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
        <source>关系分配</source>
        <translation>Relation Assignment</translation>
    </message>
    <message>
        <source>公司差异关系分配</source>
        <translation>Company Difference Assignment</translation>
    </message>
    <message>
        <source>方案差异关系分配</source>
        <translation>Scheme Difference Assignment</translation>
    </message>
    <message>
        <source>往来关联方案</source>
        <translation>Intercompany Matching Schemes</translation>
    </message>
    <message>
        <source>全部关联方案</source>
        <translation>All Matching Schemes</translation>
    </message>
    <message>
        <source>勾稽关系检查</source>
        <translation>Cross-check of Relations</translation>
    </message>
    <message>
        <source>合并工作</source>
        <translation>Consolidation Work</translation>
    </message>
    <message>
        <source>合并工作向导</source>
        <translation>Consolidation Work Wizard</translation>
    </message>
    <message>
        <source>抵销分录</source>
        <translation>Elimination Entries</translation>
    </message>
    <message>
        <source>内部利息抵销</source>
        <translation>Internal Interest Elimination</translation>
    </message>
    <message>
        <source>抵销分录查询</source>
        <translation>Elimination Entry Query</translation>
    </message>
    <message>
        <source>抵销核对</source>
        <translation>Elimination Reconciliation</translation>
    </message>
    <message>
        <source>汇兑差额抵销</source>
        <translation>Exchange Difference Elimination</translation>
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
        <source>投资抵销数据</source>
        <translation>Investment Elimination Data</translation>
    </message>
    <message>
        <source>汇总抵销</source>
        <translation>Summary Elimination</translation>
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
        <source>报表数据</source>
        <translation>Report Data</translation>
    </message>
    <message>
        <source>报表列表</source>
        <translation>Report List</translation>
    </message>
    <message>
        <source>报表项目数据</source>
        <translation>Report Item Data</translation>
    </message>
    <message>
        <source>动态项目数据</source>
        <translation>Dynamic Item Data</translation>
    </message>
    <message>
        <source>报表重算</source>
        <translation>Report Recalculation</translation>
    </message>
    <message>
        <source>报表检查</source>
        <translation>Report Check</translation>
    </message>
    <message>
        <source>报表附注</source>
        <translation>Report Notes</translation>
    </message>
    <message>
        <source>报表监控</source>
        <translation>Report Monitor</translation>
    </message>
    <message>
        <source>合并任务</source>
        <translation>Consolidation Tasks</translation>
    </message>
    <message>
        <source>外币折算</source>
        <translation>Currency Translation</translation>
    </message>
    <message>
        <source>外币报表折算</source>
        <translation>Foreign Currency Report Translation</translation>
    </message>
    <message>
        <source>汇率录入</source>
        <translation>Rate Entry</translation>
    </message>
    <message>
        <source>系统文件夹</source>
        <translation>System Folder</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>引用</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>报表</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>合并方案类型</source>
        <translation>Consolidation Scheme Type</translation>
    </message>
    <message>
        <source>合营公司</source>
        <translation>Joint Venture</translation>
    </message>
    <message>
        <source>控股公司</source>
        <translation>Holding company</translation>
    </message>
    <message>
        <source>对象树</source>
        <translation>Object tree</translation>
    </message>
    <message>
        <source>合并报表系统的对象：方向键移动，加号展开</source>
        <translation>The consolidation system's objects: arrow keys move, plus expands</translation>
    </message>
    <message>
        <source>内容列表</source>
        <translation>Contents list</translation>
    </message>
    <message>
        <source>当前节点下的对象</source>
        <translation>The objects below the current node</translation>
    </message>
    <message>
        <source>分隔条</source>
        <translation>Splitter</translation>
    </message>
    <message>
        <source>左右方向键调整树的宽度</source>
        <translation>Left and right arrow keys change the tree's width</translation>
    </message>
    <message>
        <source>“%1”已被其他用户删除，现在显示“%2”。</source>
        <translation>“%1” was deleted by another user; now showing “%2”.</translation>
    </message>
</context>
</TS>
