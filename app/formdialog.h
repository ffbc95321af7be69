#ifndef KALOVAN_FORMDIALOG_H
#define KALOVAN_FORMDIALOG_H

#include <QDialog>

// A dialog built from a designer form that owns its form structure: the
// structure is created with the dialog and freed exactly once, when the
// dialog is destroyed, however many dialogs of the kind are open.
template <typename Form>
class FormDialog : public QDialog
{
public:
    explicit FormDialog(QWidget *parent) : QDialog(parent), m_form(new Form)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        m_form->setupUi(this);
    }
    ~FormDialog() override { delete m_form; }

    FormDialog(const FormDialog &) = delete;
    FormDialog &operator=(const FormDialog &) = delete;

    Form *form() const { return m_form; }

private:
    Form *m_form;
};

#endif
