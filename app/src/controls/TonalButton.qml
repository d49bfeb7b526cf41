// A filled tonal button: a secondary action in the secondary container colour.
import QtQuick
MaterialButton {
    containerColor: Theme.secondaryContainer
    contentColor: Theme.contentOnSecondaryContainer
}
