/*
 * Exposes fixed product values to QML as one singleton for the information dialogs. The name is
 * written here, and every other value is read from the generated ProductSettings on each access.
 * All properties are CONSTANT, so QML bindings read them once.
 */
#pragma once

#include "app/l10n/generated/product_settings.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The product values that the information dialogs show (app/l10n/data/product.json).
class ProductInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString websiteUrl READ websiteUrl CONSTANT)
  Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)
  Q_PROPERTY(QString copyrightYear READ copyrightYear CONSTANT)
  Q_PROPERTY(QString copyrightHolder READ copyrightHolder CONSTANT)

 public:
  using QObject::QObject;

  // The only value here that is not taken from ProductSettings.
  QString name() const { return QStringLiteral("Murmel"); }
  QString websiteUrl() const { return ProductSettings::websiteUrl(); }
  QString contactEmail() const { return ProductSettings::contactEmail(); }
  QString copyrightYear() const { return ProductSettings::copyrightYear(); }
  QString copyrightHolder() const { return ProductSettings::copyrightHolder(); }
};
