# The period dialog filled key by key, the scheme selector switched, and a cancelled period.
on-period scheme-type=股份公司合并 date=2024-09-30 ok
open 64500101
expect dialogs.0 设置报表期间
expect statusBar.3 2024年9期[月报表]
expect selector.chosen 股份公司合并.集团合并
expect selector.items.length 4

scheme 股份公司合并.华东区域合并
expect ok true
expect selector.chosen 股份公司合并.华东区域合并
scheme 不存在的方案
expect ok false
expect why "the selector shows no entry 不存在的方案"

# The period command of the navigator: year and period typed into their boxes.
on-period year=2023 period=7 ok
tool mnuperiod
expect dialogs.length 1
expect statusBar.3 2023年7期[月报表]

# Cancelled: nothing changes.
on-period year=2022 period=1 cancel
tool mnuperiod
expect statusBar.3 2023年7期[月报表]
expect errors.length 0
