#pragma once

// The ids of the form's menu items and controls, and of the 逆引き and 写真 boxes' controls (GetDlgItem
// finds a control by its id, also from outside the program).
namespace makimakin::win32 {

enum ControlId : int {
    IdVer = 100,
    IdLabel2,
    IdPicture1,
    IdLabel1,
    IdCombo1,
    IdCombo2,
    IdCombo3,
    IdCommand1,
    // The unshown labels that name the lists for screen readers.
    IdCombo1Name,
    IdCombo2Name,
    IdCombo3Name,
    IdReverse,
    // In the 逆引き box, beside IDOK and IDCANCEL: the hint, the unshown label that names the
    // field for screen readers, and the field.
    IdReverseHint,
    IdReverseFieldName,
    IdReverseField,
    IdPhoto,
    // In the 写真 box, beside IDOK and IDCANCEL: the instruction, the photo, the picks' three
    // lines, 写真を選ぶ… and the unshown label that screen readers speak as each pick is made.
    IdPhotoInstruction,
    IdPhotoArea,
    IdPhotoPick1,
    IdPhotoPick2,
    IdPhotoPick3,
    IdPhotoChoose,
    IdPhotoAnnouncer,
};

// The class name of the form's top-level window.
inline constexpr wchar_t Form1ClassName[] = L"makimakinForm1";

} // namespace makimakin::win32
