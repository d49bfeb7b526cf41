// A filled button: the most prominent action of a view.
import QtQuick
//   FilledButton { text: Texts.save; onClicked: ... }
MaterialButton {
    containerColor: Theme.primary
    contentColor: Theme.contentOnPrimary
}
