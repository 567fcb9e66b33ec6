// The binding of a form's controls to widgets by name, both ways, on a small form of one control of each kind.
#include "forms/controls.h"
#include "ui/form_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <string_view>

using namespace velmora;

namespace {

struct SmallForm {
    TextBox txtName;
    TextBox lblID{.text = "", .enabled = true, .visible = false, .unheld = {}};
    Selector cmbKind;
    EditableSelector cmbPick;
    CheckBox chkFlag;
    Button cmdGo{.caption = "Go"};
    ListBox lstRows;
    Panel picPanel;

    template <class F>
    void forEachControl(F&& f)
    {
        f(std::string_view("txtName"), txtName);
        f(std::string_view("lblID"), lblID);
        f(std::string_view("cmbKind"), cmbKind);
        f(std::string_view("cmbPick"), cmbPick);
        f(std::string_view("chkFlag"), chkFlag);
        f(std::string_view("cmdGo"), cmdGo);
        f(std::string_view("lstRows"), lstRows);
        f(std::string_view("picPanel"), picPanel);
    }
};

// The widgets of SmallForm, named as its controls; the panel holds the rest.
struct SmallWindow {
    QWidget root;
    QWidget* picPanel = new QWidget(&root);
    QLineEdit* txtName = new QLineEdit(picPanel);
    QLabel* lblID = new QLabel(picPanel);
    QComboBox* cmbKind = new QComboBox(picPanel);
    QComboBox* cmbPick = new QComboBox(picPanel);
    QCheckBox* chkFlag = new QCheckBox(picPanel);
    QPushButton* cmdGo = new QPushButton(picPanel);
    QListWidget* lstRows = new QListWidget(picPanel);

    SmallWindow()
    {
        picPanel->setObjectName("picPanel");
        txtName->setObjectName("txtName");
        lblID->setObjectName("lblID");
        cmbKind->setObjectName("cmbKind");
        cmbPick->setObjectName("cmbPick");
        cmbPick->setEditable(true);
        cmbPick->addItems({"Rovers", "United"});
        chkFlag->setObjectName("chkFlag");
        cmdGo->setObjectName("cmdGo");
        lstRows->setObjectName("lstRows");
        cmbKind->addItems({"zero", "one", "two"});
    }
};

} // namespace

class FormBindingTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryKindOfControl();
    void collectsWhatTheUserChanges();
    void editPartAndRowsKeptByTheWidgets();
    void reportsWhatCannotBeBound_data();
    void reportsWhatCannotBeBound();
    void aPartBuiltLaterIsBoundAndShownAlone();
};

void FormBindingTest::showsEveryKindOfControl()
{
    SmallForm form;
    SmallWindow window;
    ui::FormBinding binding(window.root, form);
    QVERIFY2(binding.problems().isEmpty(), qPrintable(binding.problems().join('\n')));
    int signalsSeen = 0;
    connect(window.txtName, &QLineEdit::textChanged, [&] { ++signalsSeen; });
    connect(window.cmbKind, &QComboBox::currentIndexChanged, [&] { ++signalsSeen; });
    connect(window.cmbPick, &QComboBox::editTextChanged, [&] { ++signalsSeen; });
    connect(window.lstRows, &QListWidget::itemSelectionChanged, [&] { ++signalsSeen; });

    form.txtName.text = "Caf\xe9 \x80";  // Windows-1252: é and the euro sign
    form.txtName.enabled = false;
    form.lblID.text = "42";
    form.cmbKind.row = 2;
    form.cmbPick.row = 1;
    form.cmbPick.text = "United";
    form.chkFlag.checked = true;
    form.chkFlag.visible = false;
    form.cmdGo.caption = "List Rovers Squad";
    form.cmdGo.enabled = false;
    form.lstRows.rows = {"Empty", "M\xfcller"};
    form.lstRows.row = 1;
    binding.show();
    QCOMPARE(window.txtName->text(), QString::fromUtf8("Caf\u00e9 \u20ac"));
    QVERIFY(!window.txtName->isEnabled());
    QCOMPARE(window.lblID->text(), QStringLiteral("42"));
    QVERIFY(window.lblID->isHidden());
    QCOMPARE(window.cmbKind->currentIndex(), 2);
    QCOMPARE(window.cmbPick->currentIndex(), 1);
    QCOMPARE(window.cmbPick->currentText(), QStringLiteral("United"));
    QVERIFY(window.chkFlag->isChecked());
    QVERIFY(window.chkFlag->isHidden());
    QCOMPARE(window.cmdGo->text(), QStringLiteral("List Rovers Squad"));
    QVERIFY(!window.cmdGo->isEnabled());
    QCOMPARE(window.lstRows->count(), 2);
    QCOMPARE(window.lstRows->item(1)->text(), QString::fromUtf8("M\u00fcller"));
    QCOMPARE(window.lstRows->currentRow(), 1);
    QVERIFY(!window.picPanel->isHidden());
    QCOMPARE(signalsSeen, 0); // showing is no edit

    // A row beyond the list and -1 both show no selection; a hidden panel and fewer rows replace the old ones. An
    // edit part shows its own text with no row chosen.
    form.cmbKind.row = 3;
    form.cmbPick.row = -1;
    form.cmbPick.text = "Rov";
    form.lstRows.rows = {"Empty"};
    form.lstRows.row = -1;
    form.picPanel.visible = false;
    form.txtName.enabled = true;
    binding.show();
    QCOMPARE(window.cmbKind->currentIndex(), -1);
    QCOMPARE(window.cmbPick->currentIndex(), -1);
    QCOMPARE(window.cmbPick->currentText(), QStringLiteral("Rov"));
    QCOMPARE(window.lstRows->count(), 1);
    QVERIFY(window.lstRows->selectedItems().isEmpty());
    QVERIFY(window.picPanel->isHidden());
    QVERIFY(window.txtName->isEnabled());
    form.cmbKind.row = 0; // a row, not none
    binding.show();
    QCOMPARE(window.cmbKind->currentIndex(), 0);
}

void FormBindingTest::collectsWhatTheUserChanges()
{
    SmallForm form;
    SmallWindow window;
    ui::FormBinding binding(window.root, form);
    form.lstRows.rows = {"a", "b", "c"};
    binding.show();

    window.txtName->setText(QString::fromUtf8("\u20ac 5 \u0141"));  // the code page has no Ł
    window.cmbKind->setCurrentIndex(1);
    window.chkFlag->setChecked(true);
    window.lstRows->setCurrentRow(2);
    window.cmdGo->setText(QStringLiteral("changed"));
    window.picPanel->hide();
    binding.collect();
    QCOMPARE(form.txtName.text, std::string("\x80 5 \x1a"));
    QCOMPARE(form.cmbKind.row, 1);
    QVERIFY(form.chkFlag.checked);
    QCOMPARE(form.lstRows.row, 2);
    // Captions and visibility belong to the form.
    QCOMPARE(form.cmdGo.caption, std::string("Go"));
    QVERIFY(form.picPanel.visible);

    window.cmbKind->setCurrentIndex(-1);
    window.lstRows->clearSelection();
    binding.collect();
    QCOMPARE(form.cmbKind.row, -1);
    QCOMPARE(form.lstRows.row, -1);
}

void FormBindingTest::editPartAndRowsKeptByTheWidgets()
{
    SmallForm form;
    SmallWindow window;
    ui::FormBinding binding(window.root, form);

    // A row chosen from the list brings its text; typing over it keeps Qt's row but chooses none.
    window.cmbPick->setCurrentIndex(1);
    binding.collect();
    QCOMPARE(form.cmbPick.row, 1);
    QCOMPARE(form.cmbPick.text, std::string("United"));
    window.cmbPick->lineEdit()->selectAll();
    QTest::keyClicks(window.cmbPick->lineEdit(), "Unit");
    QCOMPARE(window.cmbPick->currentIndex(), 1);
    binding.collect();
    QCOMPARE(form.cmbPick.row, -1);
    QCOMPARE(form.cmbPick.text, std::string("Unit"));

    // A list shown again with the rows it has keeps its items, the one being clicked among them, and loses a
    // selection the form no longer has.
    form.lstRows.rows = {"a", "b", "c"};
    binding.show();
    window.lstRows->setCurrentRow(2);
    QListWidgetItem* clicked = window.lstRows->item(2);
    form.lstRows.row = -1;
    binding.show();
    QCOMPARE(window.lstRows->item(2), clicked);
    QVERIFY(window.lstRows->selectedItems().isEmpty());
}

void FormBindingTest::reportsWhatCannotBeBound_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no widget") << "rename txtName" << "txtName: no widget";
    QTest::newRow("wrong kind") << "combo named txtName" << "txtName: a QComboBox cannot show this control";
    QTest::newRow("two widgets") << "second chkFlag" << "chkFlag: more than one widget";
    QTest::newRow("no edit part") << "uneditable cmbPick"
                                  << "cmbPick: a QComboBox without an edit part cannot show this control";
}

void FormBindingTest::reportsWhatCannotBeBound()
{
    QFETCH(QString, change);
    QFETCH(QString, problem);
    SmallForm form;
    SmallWindow window;
    if (change == QLatin1String("rename txtName")) {
        window.txtName->setObjectName("txtOther");
    } else if (change == QLatin1String("combo named txtName")) {
        window.txtName->setObjectName("txtOther");
        (new QComboBox(&window.root))->setObjectName("txtName");
    } else if (change == QLatin1String("uneditable cmbPick")) {
        window.cmbPick->setEditable(false);
    } else {
        (new QCheckBox(&window.root))->setObjectName("chkFlag");
    }
    ui::FormBinding binding(window.root, form);
    QCOMPARE(binding.problems(), QStringList{problem});
    // The others are still bound.
    form.cmbKind.row = 1;
    binding.show();
    QCOMPARE(window.cmbKind->currentIndex(), 1);
}

void FormBindingTest::aPartBuiltLaterIsBoundAndShownAlone()
{
    SmallForm form;
    SmallWindow window;
    // txtName and lstRows are built later, in a part of their own.
    delete window.txtName;
    delete window.lstRows;
    ui::FormBinding binding(window.root, form);
    QCOMPARE(binding.problems(), (QStringList{"txtName: no widget", "lstRows: no widget"}));

    // What the user typed meanwhile into a box bound from the start stays as typed.
    window.cmbPick->setEditText(QStringLiteral("Rov"));
    form.txtName.text = "Ann";
    form.lstRows.rows = {"a", "b"};
    form.lstRows.row = 1;
    QWidget part(&window.root);
    auto* txtName = new QLineEdit(&part);
    txtName->setObjectName("txtName");
    auto* lstRows = new QListWidget(&part);
    lstRows->setObjectName("lstRows");
    binding.bindPart(part);
    QVERIFY2(binding.problems().isEmpty(), qPrintable(binding.problems().join('\n')));
    QCOMPARE(txtName->text(), QStringLiteral("Ann"));
    QCOMPARE(lstRows->count(), 2);
    QCOMPARE(lstRows->item(1)->text(), QStringLiteral("b"));
    QCOMPARE(lstRows->currentRow(), 1);
    QCOMPARE(window.cmbPick->currentText(), QStringLiteral("Rov"));

    // From now on it shows and collects with the rest.
    txtName->setText(QStringLiteral("Bea"));
    binding.collect();
    QCOMPARE(form.txtName.text, std::string("Bea"));
}

QTEST_MAIN(FormBindingTest)
#include "form_binding_test.moc"
