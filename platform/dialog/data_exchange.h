// The framework's dialog data exchange: DoDataExchange lists, control by control, how a member
// and a control exchange their values; UpdateData runs it in one direction.
//
// The first failed validation stops the exchange: every later DDX_ and DDV_ call of the same run
// does nothing, and UpdateData returns FALSE.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

class CDialog;
class CWnd;
class DialogControl;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control that the following DDV_ call checks; the focus goes there when it fails.
    DialogControl* PrepareEditCtrl(int id);
    // Marks the run failed and moves the focus to the last prepared control.
    void Fail();
    bool Failed() const { return failed_; }
    DialogControl* LastControl() const { return lastControl_; }

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members, with validation

private:
    DialogControl* lastControl_ = nullptr;
    bool failed_ = false;
};

// Binds the control id to control (it then addresses that control's window). While that window
// exists, later runs leave it as it is.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// The radio group that starts with the button id: loading checks the button whose index in the
// group equals value (none for any other value); saving gives the checked button's index, or -1.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// A check box: loading checks it when value is BST_CHECKED (1) and clears it otherwise; saving
// gives BST_CHECKED or BST_UNCHECKED.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The control's text.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// After a DDX_Text of an edit: loading limits the edit to maxChars bytes of typing; saving fails
// with the framework's warning when value is longer.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
