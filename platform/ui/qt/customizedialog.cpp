/*
 * Shows a non-blocking dialog for customizing toolbars, with one page of commands and one of
 * toolbars, and reports what the user does through the handlers given at creation. The controls
 * call the handlers, and the owner sends fresh toolbar lists back through SetToolbars, which fills
 * both the checkable list and the target box. The free functions at the end let callers work with
 * a bare pointer to the class. The dialog deletes itself once closed, so that pointer must not be
 * used afterwards; the closed handler tells the owner, unless Release has dropped the handlers
 * first.
 */
#include "platform/ui/winapi/customizedialog.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// When the handle finds no window the result is null, and the dialog opens without a parent.
QWidget* ParentWidget(HWND hWndParent)
{
    HWND__* parent = LookupWindow(hWndParent);
    return parent ? parent->m_widget : nullptr;
}

} // namespace

class CustomizeDialogWindow : public QDialog {
public:
    CustomizeDialogWindow(QWidget* parent, const std::vector<CString>& categories, BOOL bUserToolbars,
                          CustomizeDialogHandlers handlers);

    ~CustomizeDialogWindow() override;

    void SetToolbars(const std::vector<CustomizeDialogToolbar>& toolbars);
    void Release();

private:
    QWidget* CommandsPage(const std::vector<CString>& categories);
    QWidget* ToolbarsPage(BOOL bUserToolbars);
    DWORD_PTR SelectedToolbar() const;

    CustomizeDialogHandlers m_handlers;
    // Set by ToolbarsPage, as m_targets is by CommandsPage. SetToolbars uses both without a test,
    // so the constructor must build both pages.
    QListWidget* m_toolbarList = nullptr;
    QComboBox* m_targets = nullptr;
};

CustomizeDialogWindow::CustomizeDialogWindow(QWidget* parent, const std::vector<CString>& categories,
                                             BOOL bUserToolbars, CustomizeDialogHandlers handlers)
    : QDialog(parent, Qt::Dialog), m_handlers(std::move(handlers))
{
    setWindowTitle("Customize");
    // Closing deletes the object, so it must come from new and nobody else may delete it after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(CommandsPage(categories), "Commands");
    tabs->addTab(ToolbarsPage(bUserToolbars), "Toolbars");

    auto* help = new QPushButton("&Help");
    auto* close = new QPushButton("Close");
    // The help handler gets the page index, which follows the order of the addTab calls: 0 for
    // Commands, 1 for Toolbars.
    QObject::connect(help, &QPushButton::clicked, this, [this, tabs] { m_handlers.help(tabs->currentIndex()); });
    QObject::connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
}

// Runs however the dialog ends, by its Close button or by deletion with its parent, so this is the
// one place that reports the end. After Release the handler is empty and the test skips it.
CustomizeDialogWindow::~CustomizeDialogWindow()
{
    if (m_handlers.closed)
        m_handlers.closed();
}

// For an owner that goes away before the dialog does: no handler runs after this, not even closed,
// so whatever the handlers refer to may be destroyed.
void CustomizeDialogWindow::Release()
{
    // Until it is gone its controls could still signal; none reaches a handler.
    for (QObject* control : findChildren<QObject*>())
        control->blockSignals(true);
    // Must come after the signals are blocked, because the connected lambdas call their handlers
    // untested, and before close, so that the destructor finds nothing to report.
    m_handlers = {};
    close();
}

QWidget* CustomizeDialogWindow::CommandsPage(const std::vector<CString>& categories)
{
    auto* page = new QWidget;
    auto* categoryList = new QListWidget;
    auto* commandList = new QListWidget;
    m_targets = new QComboBox;
    m_targets->setObjectName("targets");
    auto* add = new QPushButton("&Add");
    for (const CString& category : categories)
        categoryList->addItem(windowsystem::TextToQt(category));
    // Each change of category asks commandsOf again, so the command list is never older than the
    // last choice. The row is -1 when no category is current, and the handler gets it as it is.
    QObject::connect(categoryList, &QListWidget::currentRowChanged, commandList, [this, commandList](int row) {
        commandList->clear();
        for (const CString& command : m_handlers.commandsOf(row))
            commandList->addItem(windowsystem::TextToQt(command));
    });
    // Rows are passed on unchecked, -1 where nothing is chosen, and with no target in the box its
    // data reads as 0. The addCommand handler has to cope with these values.
    QObject::connect(add, &QPushButton::clicked, this, [this, categoryList, commandList] {
        m_handlers.addCommand(categoryList->currentRow(), commandList->currentRow(),
                              m_targets->currentData().value<DWORD_PTR>());
    });
    auto* layout = new QVBoxLayout(page);
    auto* lists = new QHBoxLayout;
    lists->addWidget(categoryList);
    lists->addWidget(commandList);
    layout->addLayout(lists);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_targets, 1);
    addRow->addWidget(add);
    layout->addLayout(addRow);
    return page;
}

QWidget* CustomizeDialogWindow::ToolbarsPage(BOOL bUserToolbars)
{
    auto* page = new QWidget;
    m_toolbarList = new QListWidget;
    m_toolbarList->setObjectName("toolbars");
    // Qt sends itemChanged for any change to an item, not just its check box, so showToolbar may
    // hear a state that already holds.
    QObject::connect(m_toolbarList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_handlers.showToolbar(item->data(Qt::UserRole).value<DWORD_PTR>(), item->checkState() == Qt::Checked);
    });
    auto* buttons = new QVBoxLayout;
    auto* newBar = new QPushButton("&New...");
    auto* rename = new QPushButton("Rena&me...");
    auto* remove = new QPushButton("&Delete");
    auto* reset = new QPushButton("&Reset");
    // Only New depends on bUserToolbars. The other three stay enabled and pass 0 when no toolbar
    // is selected.
    newBar->setEnabled(bUserToolbars);
    QObject::connect(newBar, &QPushButton::clicked, this, [this] { m_handlers.newToolbar(); });
    QObject::connect(rename, &QPushButton::clicked, this, [this] { m_handlers.renameToolbar(SelectedToolbar()); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { m_handlers.deleteToolbar(SelectedToolbar()); });
    QObject::connect(reset, &QPushButton::clicked, this, [this] { m_handlers.resetToolbar(SelectedToolbar()); });
    for (QPushButton* b : {newBar, rename, remove, reset})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_toolbarList, 1);
    layout->addLayout(buttons);
    return page;
}

DWORD_PTR CustomizeDialogWindow::SelectedToolbar() const
{
    QListWidgetItem* item = m_toolbarList->currentItem();
    return item ? item->data(Qt::UserRole).value<DWORD_PTR>() : 0;
}

// Replaces both lists as a whole. Clearing them also drops the user's selection, so
// SelectedToolbar gives 0 until a row is current again.
void CustomizeDialogWindow::SetToolbars(const std::vector<CustomizeDialogToolbar>& toolbars)
{
    // Setting flags, check states and data below would send itemChanged and call showToolbar for
    // toolbars the user never touched. The target box has no connected signal and needs no such
    // guard.
    m_toolbarList->blockSignals(true);
    m_toolbarList->clear();
    m_targets->clear();
    for (const CustomizeDialogToolbar& toolbar : toolbars) {
        QString title = windowsystem::TextToQt(toolbar.title);
        // Naming the list as parent both appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(title, m_toolbarList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(toolbar.visible ? Qt::Checked : Qt::Unchecked);
        // The owner's value is never interpreted here; it travels with the item and comes back
        // unchanged in the handlers.
        item->setData(Qt::UserRole, QVariant::fromValue(toolbar.data));
        m_targets->addItem(title, QVariant::fromValue(toolbar.data));
    }
    m_toolbarList->blockSignals(false);
}

// The dialog stays hidden until ShowCustomizeDialog, which leaves time to fill in the toolbars
// first.
CustomizeDialogWindow* CreateCustomizeDialog(HWND hWndParent, const std::vector<CString>& categories,
                                             BOOL bUserToolbars, CustomizeDialogHandlers handlers)
{
    return new CustomizeDialogWindow(ParentWidget(hWndParent), categories, bUserToolbars, std::move(handlers));
}

void ShowCustomizeDialog(CustomizeDialogWindow* dialog)
{
    dialog->show();
}

void SetCustomizeDialogToolbars(CustomizeDialogWindow* dialog, const std::vector<CustomizeDialogToolbar>& toolbars)
{
    dialog->SetToolbars(toolbars);
}

// The closed handler still runs for this one, unlike after ReleaseCustomizeDialog.
void CloseCustomizeDialog(CustomizeDialogWindow* dialog)
{
    dialog->close();
}

void ReleaseCustomizeDialog(CustomizeDialogWindow* dialog)
{
    dialog->Release();
}
