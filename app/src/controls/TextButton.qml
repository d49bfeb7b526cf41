// A text button: the lowest-emphasis action, such as a dialog's Close.
import QtQuick
MaterialButton {
    containerColor: "transparent"
    contentColor: Theme.primary
    leftPadding: 12
    rightPadding: iconName !== "" ? 16 : 12
}
