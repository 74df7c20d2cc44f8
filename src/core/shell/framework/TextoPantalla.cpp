#include "core/shell/framework/TextoPantalla.h"

#include "core/shell/framework/ConfiguracionForm.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/TextoUsuario.h"

#include <cmath>

QString TextoPantalla(const QString& NombreCampo, const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return {};
    switch (Valor.typeId()) {
    case QMetaType::QDate:
        return TextoFechaUsuario(QDateTime(Valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return TextoFechaUsuario(Valor.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double numero = Valor.toDouble();
        return FieldText::FormatFloat(ReasignaPlantilla(NombreCampo), std::isfinite(numero) ? numero : 0);
    }
    default:
        return Valor.toString();
    }
}
