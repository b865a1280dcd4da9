<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>Console</name>
    <message>
        <source>Quenta ERP 控制台</source>
        <translation>Quenta ERP 控制台</translation>
    </message>
    <message>
        <source>功能(&amp;F)</source>
        <translation>功能(&amp;F)</translation>
    </message>
    <message>
        <source>合并报表</source>
        <translation>合併報表</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>系統管理</translation>
    </message>
    <message>
        <source>报表维护</source>
        <translation>報表維護</translation>
    </message>
    <message>
        <source>数据导入</source>
        <translation>數據導入</translation>
    </message>
    <message>
        <source>组合查询</source>
        <translation>組合查詢</translation>
    </message>
    <message>
        <source>集团导出</source>
        <translation>集團導出</translation>
    </message>
    <message>
        <source>集团导入</source>
        <translation>集團導入</translation>
    </message>
    <message>
        <source>报表维护（账务）</source>
        <translation>報表維護（賬務）</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>選項(&amp;O)</translation>
    </message>
    <message>
        <source>导航器回到上次离开的位置(&amp;R)</source>
        <translation>導航器回到上次離開的位置(&amp;R)</translation>
    </message>
    <message>
        <source>窗口(&amp;W)</source>
        <translation>視窗(&amp;W)</translation>
    </message>
    <message>
        <source>层叠(&amp;C)</source>
        <translation>層疊(&amp;C)</translation>
    </message>
    <message>
        <source>平铺(&amp;T)</source>
        <translation>平鋪(&amp;T)</translation>
    </message>
    <message>
        <source>关闭全部(&amp;A)</source>
        <translation>關閉全部(&amp;A)</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>就緒</translation>
    </message>
    <message>
        <source>系统(&amp;S)</source>
        <translation>系統(&amp;S)</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>Quenta 合并报表系统 — 控制台</source>
        <translation>Quenta 合併報表系統 — 控制台</translation>
    </message>
    <message>
        <source>目录树(&amp;T)</source>
        <translation>目錄樹(&amp;T)</translation>
    </message>
    <message>
        <source>节点属性(&amp;N)</source>
        <translation>節點屬性(&amp;N)</translation>
    </message>
    <message>
        <source>列表项属性(&amp;L)</source>
        <translation>列表項屬性(&amp;L)</translation>
    </message>
    <message>
        <source>帮助手册(&amp;C)</source>
        <translation>說明手冊(&amp;C)</translation>
    </message>
    <message>
        <source>关闭窗口(&amp;X)</source>
        <translation>關閉視窗(&amp;X)</translation>
    </message>
    <message>
        <source>上下文 (Show)：</source>
        <translation>上下文 (Show)：</translation>
    </message>
    <message>
        <source>收到的调用：</source>
        <translation>收到的呼叫：</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>找不到 libQuenta.so（可执行文件所在目录、../lib 或 ../lib/quenta）</source>
        <translation>找不到 libQuenta.so（可執行檔所在目錄、../lib 或 ../lib/quenta）</translation>
    </message>
    <message>
        <source>启动失败：</source>
        <translation>啟動失敗：</translation>
    </message>
    <message>
        <source>值（对象编号、RefreshTemplate、报表名）</source>
        <translation>值（物件編號、RefreshTemplate、報表名）</translation>
    </message>
    <message>
        <source>错误：</source>
        <translation>錯誤：</translation>
    </message>
    <message>
        <source>无法保存设置 %1：设置文件不能写入。</source>
        <translation>無法儲存設定 %1：設定檔不能寫入。</translation>
    </message>
    <message>
        <source>控制台已切换到新的语言。子系统的窗口要在重新启动后才完全显示新的语言。现在重新启动吗？数据库、用户和打开的功能都会恢复。</source>
        <translation>控制台已切換到新的語言。子系統的視窗要在重新啟動後才完全顯示新的語言。現在重新啟動嗎？資料庫、使用者和開啟的功能都會恢復。</translation>
    </message>
</context>
<context>
    <name>Services</name>
    <message>
        <source>数据库正忙：别的用户正在修改，等待超时。请稍后再试。</source>
        <translation>資料庫正忙：別的使用者正在修改，等待逾時。請稍後再試。</translation>
    </message>
    <message>
        <source>数据库是只读的，修改没有保存。</source>
        <translation>資料庫是唯讀的，修改沒有儲存。</translation>
    </message>
    <message>
        <source>数据库是只读的，修改没有保存：%1</source>
        <translation>資料庫是唯讀的，修改沒有儲存：%1</translation>
    </message>
    <message>
        <source>数据库操作失败：%1</source>
        <translation>資料庫操作失敗：%1</translation>
    </message>
    <message>
        <source>%1：%2 不是 Quenta 的数据库（not a Quenta database）。%3</source>
        <translation>%1：%2 不是 Quenta 的資料庫（not a Quenta database）。%3</translation>
    </message>
    <message>
        <source>里面有别的程序的表，演示数据只建在空数据库中。</source>
        <translation>裡面有別的程式的表，示範資料只建立在空資料庫中。</translation>
    </message>
    <message>
        <source>它是空的；要在其中建立演示数据，请加 --create-demo。</source>
        <translation>它是空的；要在其中建立示範資料，請加 --create-demo。</translation>
    </message>
    <message>
        <source>%1：%2 所在的文件夹不能写入，而它的日志 %2-wal 中还有没有写进数据库的修改，只读时无法读到它们。请在能写入的文件夹中打开一次。</source>
        <translation>%1：%2 所在的資料夾不能寫入，而它的日誌 %2-wal 中還有沒有寫進資料庫的修改，唯讀時無法讀到它們。請在能寫入的資料夾中開啟一次。</translation>
    </message>
    <message>
        <source>%1：%2 被别的程序锁住了，等了 %3 秒仍不能读取，无法打开。</source>
        <translation>%1：%2 被別的程式鎖住了，等了 %3 秒仍不能讀取，無法開啟。</translation>
    </message>
</context>
</TS>
