#include "platform/ui/framework/CBCGToolbarCustomize.h"

#include "platform/ui/framework/CBCGMDIFrameWnd.h"
#include "platform/ui/framework/CBCGMenuBar.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/CBCGToolbarButton.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CBCGToolbarCustomize, CObject)

namespace {

constexpr const char* kAllCommands = "All Commands";

// "&Open Map...\tCtrl+O" becomes "&Open Map...".
CString WithoutKeys(const CString& text)
{
    int tab = text.Find('\t');
    return tab >= 0 ? text.Left(tab) : text;
}

CString WithoutMnemonic(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.GetLength() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

CBCGToolbarCustomize::CBCGToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT)
    : m_pFrame(pWndParentFrame)
{
    CategoryNamed(kAllCommands);
    if (!bAutoSetFromMenus)
        return;
    if (pWndParentFrame)
        AddMenuCommands(pWndParentFrame->m_hMenuDefault);
    if (CWinApp* app = AfxGetApp()) {
        POSITION pos = app->GetFirstDocTemplatePosition();
        while (pos)
            if (CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
                docTemplate && docTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
                AddMenuCommands(static_cast<CMultiDocTemplate*>(docTemplate)->m_hMenuShared);
    }
}

CBCGToolbarCustomize::~CBCGToolbarCustomize()
{
    CBCGToolBar::SetCustomizeMode(FALSE);
}

CBCGToolbarCustomize::Category& CBCGToolbarCustomize::CategoryNamed(const CString& name)
{
    for (Category& category : m_categories)
        if (category.name == name)
            return category;
    m_categories.push_back(Category{name, {}});
    return m_categories.back();
}

void CBCGToolbarCustomize::AddButton(LPCSTR lpszCategory, const CBCGToolbarButton& button, int iInsertAfter)
{
    CString name = lpszCategory ? lpszCategory : kAllCommands;
    auto add = [&button](Category& category, int after) {
        // A command is listed once in a category.
        for (const auto& b : category.buttons)
            if (!b->IsSeparator() && b->m_nID == button.m_nID && b->GetKind() == button.GetKind())
                return;
        auto it = after < 0 || after >= static_cast<int>(category.buttons.size())
                      ? category.buttons.end()
                      : category.buttons.begin() + after + 1;
        category.buttons.insert(it, std::unique_ptr<CBCGToolbarButton>(button.Clone()));
    };
    add(CategoryNamed(name), iInsertAfter);
    if (name != kAllCommands)
        add(CategoryNamed(kAllCommands), -1);
}

int CBCGToolbarCustomize::ReplaceButton(UINT uiOriginalCmd, const CBCGToolbarButton& button)
{
    int replaced = 0;
    for (Category& category : m_categories)
        for (auto& b : category.buttons)
            if (!b->IsSeparator() && b->m_nID == uiOriginalCmd) {
                b.reset(button.Clone());
                ++replaced;
            }
    return replaced;
}

void CBCGToolbarCustomize::AddMenuCommands(HMENU hMenu, LPCSTR lpszCategory)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return;
    for (const MenuItemData& item : menu->items) {
        if (item.type & MF_SEPARATOR)
            continue;
        if (item.popup) {
            CString category = lpszCategory ? CString(lpszCategory) : WithoutMnemonic(WithoutKeys(item.text));
            AddMenuCommands(item.popup, category);
            continue;
        }
        // The recent files and other commands of the framework's own ranges
        // are no buttons.
        if (item.id == 0 || item.id >= 0xF000 || (item.id >= ID_FILE_MRU_FILE1 && item.id <= ID_FILE_MRU_FILE16))
            continue;
        CBCGToolbarButton button(item.id, CBCGToolBar::GetDefaultImage(item.id), WithoutKeys(item.text));
        AddButton(lpszCategory ? lpszCategory : kAllCommands, button);
    }
}

BOOL CBCGToolbarCustomize::SetUserCategory(LPCSTR lpszCategory)
{
    CString name = lpszCategory ? lpszCategory : "";
    for (const Category& category : m_categories)
        if (category.name == name) {
            m_strUserCategory = name;
            return TRUE;
        }
    return FALSE;
}

std::vector<CString> CBCGToolbarCustomize::GetCategories() const
{
    std::vector<CString> names;
    for (const Category& category : m_categories)
        names.push_back(category.name);
    return names;
}

std::vector<const CBCGToolbarButton*> CBCGToolbarCustomize::GetCategoryButtons(LPCSTR lpszCategory) const
{
    std::vector<const CBCGToolbarButton*> buttons;
    for (const Category& category : m_categories)
        if (category.name == (lpszCategory ? lpszCategory : ""))
            for (const auto& b : category.buttons)
                buttons.push_back(b.get());
    return buttons;
}

std::vector<CBCGToolBar*> CBCGToolbarCustomize::GetToolbars() const
{
    std::vector<CBCGToolBar*> bars;
    for (CBCGToolBar* bar : CBCGToolBar::GetAllToolbars())
        if (bar->GetDockingFrame() == m_pFrame && ::IsWindow(bar->m_hWnd) && !bar->IsKindOf(RUNTIME_CLASS(CBCGMenuBar)))
            bars.push_back(bar);
    return bars;
}

// ---- What the pages do ------------------------------------------------------------

BOOL CBCGToolbarCustomize::AddCommandToToolbar(LPCSTR lpszCategory, int iButton, CBCGToolBar* pToolBar)
{
    std::vector<const CBCGToolbarButton*> buttons = GetCategoryButtons(lpszCategory);
    if (!pToolBar || iButton < 0 || iButton >= static_cast<int>(buttons.size()))
        return FALSE;
    pToolBar->InsertButton(*buttons[static_cast<std::size_t>(iButton)]);
    pToolBar->AdjustLayout();
    return TRUE;
}

CBCGToolBar* CBCGToolbarCustomize::NewToolbar(LPCSTR lpszName)
{
    if (!m_bUserDefinedToolbars || !m_pFrame || !m_pFrame->IsKindOf(RUNTIME_CLASS(CBCGMDIFrameWnd)))
        return nullptr;
    CBCGToolBar* bar = static_cast<CBCGMDIFrameWnd*>(m_pFrame)->CreateNewToolBar(lpszName);
    FillToolbarList();
    return bar;
}

BOOL CBCGToolbarCustomize::RenameToolbar(CBCGToolBar* pToolBar, LPCSTR lpszName)
{
    if (!pToolBar || !pToolBar->IsUserDefined() || !lpszName || !*lpszName)
        return FALSE;
    pToolBar->SetWindowText(lpszName);
    FillToolbarList();
    return TRUE;
}

BOOL CBCGToolbarCustomize::DeleteToolbar(CBCGToolBar* pToolBar)
{
    if (!pToolBar || !pToolBar->IsUserDefined() || !m_pFrame->IsKindOf(RUNTIME_CLASS(CBCGMDIFrameWnd)))
        return FALSE;
    BOOL deleted = static_cast<CBCGMDIFrameWnd*>(m_pFrame)->DeleteToolBar(pToolBar);
    FillToolbarList();
    return deleted;
}

BOOL CBCGToolbarCustomize::ResetToolbar(CBCGToolBar* pToolBar)
{
    return pToolBar && pToolBar->RestoreOriginalstate();
}

void CBCGToolbarCustomize::ShowToolbar(CBCGToolBar* pToolBar, BOOL bShow)
{
    if (pToolBar && m_pFrame)
        m_pFrame->ShowControlBar(pToolBar, bShow, FALSE);
}

void CBCGToolbarCustomize::ShowHelp(int iPage)
{
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd))
        m_pFrame->SendMessage(BCGM_CUSTOMIZEHELP, static_cast<WPARAM>(iPage), reinterpret_cast<LPARAM>(this));
}

void CBCGToolbarCustomize::Close()
{
    if (m_dialog)
        m_dialog->close();
    else
        delete this;
}

// ---- The dialog ------------------------------------------------------------------------

BOOL CBCGToolbarCustomize::Create()
{
    if (m_dialog)
        return FALSE;
    BuildDialog();
    CBCGToolBar::SetCustomizeMode(TRUE);
    m_dialog->show();
    return TRUE;
}

void CBCGToolbarCustomize::FillToolbarList()
{
    if (!m_dialog)
        return;
    auto* list = m_dialog->findChild<QListWidget*>("toolbars");
    auto* targets = m_dialog->findChild<QComboBox*>("targets");
    if (!list || !targets)
        return;
    list->blockSignals(true);
    list->clear();
    targets->clear();
    for (CBCGToolBar* bar : GetToolbars()) {
        CString title;
        bar->GetWindowText(title);
        auto* item = new QListWidgetItem(windowsystem::TextToQt(title), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->IsVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(bar)));
        targets->addItem(windowsystem::TextToQt(title), QVariant::fromValue(static_cast<void*>(bar)));
    }
    list->blockSignals(false);
}

void CBCGToolbarCustomize::BuildDialog()
{
    HWND__* frame = m_pFrame ? LookupWindow(m_pFrame->m_hWnd) : nullptr;
    m_dialog = new QDialog(frame ? frame->m_widget : nullptr, Qt::Dialog);
    m_dialog->setWindowTitle("Customize");
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(m_dialog, &QObject::destroyed, [this] {
        m_dialog = nullptr;
        QTimer::singleShot(0, [this] { delete this; });
    });

    auto* tabs = new QTabWidget(m_dialog);

    // Commands.
    auto* commands = new QWidget;
    auto* categoryList = new QListWidget;
    auto* commandList = new QListWidget;
    auto* targets = new QComboBox;
    targets->setObjectName("targets");
    auto* add = new QPushButton("&Add");
    for (const Category& category : m_categories)
        categoryList->addItem(windowsystem::TextToQt(category.name));
    QObject::connect(categoryList, &QListWidget::currentRowChanged, commandList, [this, commandList](int row) {
        commandList->clear();
        if (row < 0 || row >= static_cast<int>(m_categories.size()))
            return;
        for (const auto& b : m_categories[static_cast<std::size_t>(row)].buttons)
            commandList->addItem(windowsystem::TextToQt(WithoutMnemonic(b->m_strText)));
    });
    QObject::connect(add, &QPushButton::clicked, m_dialog, [this, categoryList, commandList, targets] {
        int row = categoryList->currentRow();
        if (row < 0 || row >= static_cast<int>(m_categories.size()))
            return;
        auto* bar = static_cast<CBCGToolBar*>(targets->currentData().value<void*>());
        AddCommandToToolbar(m_categories[static_cast<std::size_t>(row)].name, commandList->currentRow(), bar);
    });
    auto* commandsLayout = new QVBoxLayout(commands);
    auto* lists = new QHBoxLayout;
    lists->addWidget(categoryList);
    lists->addWidget(commandList);
    commandsLayout->addLayout(lists);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(targets, 1);
    addRow->addWidget(add);
    commandsLayout->addLayout(addRow);
    tabs->addTab(commands, "Commands");

    // Toolbars.
    auto* toolbars = new QWidget;
    auto* toolbarList = new QListWidget;
    toolbarList->setObjectName("toolbars");
    auto selected = [toolbarList]() -> CBCGToolBar* {
        QListWidgetItem* item = toolbarList->currentItem();
        return item ? static_cast<CBCGToolBar*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
    };
    QObject::connect(toolbarList, &QListWidget::itemChanged, m_dialog, [this](QListWidgetItem* item) {
        ShowToolbar(static_cast<CBCGToolBar*>(item->data(Qt::UserRole).value<void*>()),
                    item->checkState() == Qt::Checked);
    });
    auto* buttons = new QVBoxLayout;
    auto* newBar = new QPushButton("&New...");
    auto* rename = new QPushButton("Rena&me...");
    auto* remove = new QPushButton("&Delete");
    auto* reset = new QPushButton("&Reset");
    newBar->setEnabled(m_bUserDefinedToolbars);
    QObject::connect(newBar, &QPushButton::clicked, m_dialog, [this] {
        bool ok = false;
        QString name = QInputDialog::getText(m_dialog, "New Toolbar", "Toolbar name:", QLineEdit::Normal,
                                             QString(), &ok);
        if (ok && !name.isEmpty())
            NewToolbar(name.toLatin1().constData());
    });
    QObject::connect(rename, &QPushButton::clicked, m_dialog, [this, selected] {
        bool ok = false;
        QString name = QInputDialog::getText(m_dialog, "Rename Toolbar", "Toolbar name:", QLineEdit::Normal,
                                             QString(), &ok);
        if (ok && !name.isEmpty())
            RenameToolbar(selected(), name.toLatin1().constData());
    });
    QObject::connect(remove, &QPushButton::clicked, m_dialog, [this, selected] { DeleteToolbar(selected()); });
    QObject::connect(reset, &QPushButton::clicked, m_dialog, [this, selected] { ResetToolbar(selected()); });
    for (QPushButton* b : {newBar, rename, remove, reset})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* toolbarsLayout = new QHBoxLayout(toolbars);
    toolbarsLayout->addWidget(toolbarList, 1);
    toolbarsLayout->addLayout(buttons);
    tabs->addTab(toolbars, "Toolbars");

    auto* help = new QPushButton("&Help");
    auto* close = new QPushButton("Close");
    QObject::connect(help, &QPushButton::clicked, m_dialog, [this, tabs] { ShowHelp(tabs->currentIndex()); });
    QObject::connect(close, &QPushButton::clicked, m_dialog, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(m_dialog);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
    FillToolbarList();
}
