// The key of a row and how to find it again: index and column lists read from the database
// catalogue (kept while the module lives), the position text of the current row, and the
// mark with which a window returns to the same rows and the same row.
#include "core/data/module/TModuloDatos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DatabaseError.h"

namespace
{

const QChar kPuntoYComa = QLatin1Char(';');
// Ranges are set on indexes of at most this many fields.
constexpr int kCamposRango = 5;

bool GuardaHora(const TField* campo)
{
    return campo->DataType() == ftTime ||
           (campo->DataType() == ftDateTime &&
            campo->FieldName().contains(QLatin1String("HORA"), Qt::CaseInsensitive));
}

// A key field as the position text writes it: a time of day as a time text, anything else
// as its text.
QString TextoCampoPosicion(const TField* campo)
{
    if (GuardaHora(campo))
        return campo->AsDateTime().toString(QStringLiteral("hh:mm:ss"));
    return campo->AsString();
}

QString TextoPosicion(TDataSet* datos, const QStringList& campos)
{
    QString texto;
    for (const QString& nombre : campos) {
        const TField* campo = datos->FindField(nombre);
        if (campo == nullptr)
            return {};
        texto += TextoCampoPosicion(campo) + kPuntoYComa;
    }
    return texto;
}

QVariant ValoresClave(TDataSet* datos, const QStringList& campos)
{
    if (campos.isEmpty())
        return {};
    QVariantList valores;
    for (const QString& nombre : campos)
        valores << datos->FieldByName(nombre)->Value();
    return valores;
}

// The server's type of a column as the dataset model names it, with the server's length.
QString TipoExtendido(const TSqlColumnInfo& c)
{
    if (c.type == QLatin1String("varchar") || c.type == QLatin1String("char") ||
        c.type == QLatin1String("nvarchar"))
        return c.size < 0 ? QStringLiteral("ftMemo,10")
                          : QStringLiteral("ftString,") + QString::number(c.size);
    if (c.type == QLatin1String("datetime"))
        return QStringLiteral("ftDateTime,8");
    if (c.type == QLatin1String("int"))
        return QStringLiteral("ftInteger,4");
    if (c.type == QLatin1String("smallint"))
        return QStringLiteral("ftSmallInt,2");
    if (c.type == QLatin1String("text"))
        return QStringLiteral("ftMemo,16");
    if (c.type == QLatin1String("decimal")) {
        const int bytes = c.precision <= 9    ? 5
                          : c.precision <= 19 ? 9
                          : c.precision <= 28 ? 13
                                              : 17;
        return QStringLiteral("ftFloat,") + QString::number(bytes);
    }
    return QStringLiteral("ftUnknown,") + QString::number(c.size);
}

// A value of a range on an index field, from the marked position texts.
QVariant ValorRango(const TField* campo, const QString& texto, bool final)
{
    if (GuardaHora(campo)) {
        const QTime hora = QTime::fromString(texto.trimmed(), QStringLiteral("hh:mm:ss"));
        if (!hora.isValid())
            return final ? QVariant(texto) : QVariant();
        // Half a second either way, so that a time kept with fractions still falls inside.
        return QDateTime(FechaVacia().date(), hora).addMSecs(final ? 500 : -500);
    }
    if (campo->DataType() == ftDateTime || campo->DataType() == ftDate) {
        const QDateTime fecha = TextoAFechaHora(texto);
        if (final)
            return QDateTime(fecha.date(), QTime(23, 59, 59));
        return texto.contains(QLatin1String("00:00")) ? fecha
                                                      : QDateTime(fecha.date(), QTime(0, 0));
    }
    return texto;
}

} // namespace

TSqlConnection* TModuloDatos::ConexionTablaCatalogo(const QString& NombreTabla, QString& Tabla)
{
    Tabla = NombreTabla;
    if (SesionDatos() == nullptr)
        return nullptr;
    QString error;
    if (EsTablaTemporal(NombreTabla) || EsTablaBaseDatosGeneral(NombreTabla))
        return ConexionSQL(QStringLiteral("DatabaseGeneral"), error);
    const QString base = NombreTabla.section(QLatin1Char('.'), 0, 0);
    if (NombreTabla.contains(QLatin1Char('.')) &&
        base.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) {
        Tabla = NombreTablaOriginal(NombreTabla);
        return ConexionSQL(base, error);
    }
    return ConexionSQL(QStringLiteral("Database"), error);
}

QStringList TModuloDatos::CamposIndice(const QString& NombreTabla, const QString& NombreIndice)
{
    const QString indice = NombreIndice.contains(QLatin1Char('_'))
                               ? NombreIndice
                               : NombreIndiceReal(NombreTabla, NombreIndice);
    QString tabla;
    TSqlConnection* conexion = ConexionTablaCatalogo(NombreTabla, tabla);
    if (conexion == nullptr)
        return {};
    const QString clave = QStringLiteral("I|") + conexion->DatabaseName() + QLatin1Char('|') +
                          tabla.toUpper() + QLatin1Char('|') + indice.toUpper();
    const bool enCache = !EsTablaTemporal(NombreTabla);
    if (enCache) {
        const auto it = CacheCatalogo.find(clave);
        if (it != CacheCatalogo.end())
            return it->second.isEmpty() ? QStringList() : it->second.split(kPuntoYComa);
    }
    QStringList campos;
    for (const TSqlIndexInfo& i : conexion->Catalogue().Indexes(tabla))
        if (i.name.compare(indice, Qt::CaseInsensitive) == 0)
            campos = i.fields;
    if (enCache)
        CacheCatalogo[clave] = campos.join(kPuntoYComa);
    return campos;
}

QString TModuloDatos::NombreCamposIndice(const QString& NombreTabla, const QString& NombreIndice)
{
    return CamposIndice(NombreTabla, NombreIndice).join(kPuntoYComa);
}

QString TModuloDatos::NombreCamposIndice(TXOQTable* Tabla, const QString& NombreIndice)
{
    return Tabla == nullptr ? QString() : NombreCamposIndice(Tabla->TableName(), NombreIndice);
}

int TModuloDatos::NumeroCamposIndice(const QString& NombreTabla, const QString&)
{
    return int(CamposIndice(NombreTabla, {}).size());
}

int TModuloDatos::NumeroCamposIndice(TXOQTable* Tabla, const QString& NombreIndice)
{
    return Tabla == nullptr ? 0 : NumeroCamposIndice(Tabla->TableName(), NombreIndice);
}

QStringList TModuloDatos::ColumnasTabla(const QString& NombreTabla, const QString& Opciones)
{
    QString tabla;
    TSqlConnection* conexion = ConexionTablaCatalogo(NombreTabla, tabla);
    if (conexion == nullptr)
        return {};
    const bool extendida = Opciones.contains(QLatin1String("CfgExtendida"));
    const bool sinMemos = Opciones.contains(QLatin1String("SinMemos"));
    const QString clave = QStringLiteral("C|") + conexion->DatabaseName() + QLatin1Char('|') +
                          tabla.toUpper() + QLatin1Char('|') + QString::number(extendida) +
                          QString::number(sinMemos);
    const auto it = CacheCatalogo.find(clave);
    if (it != CacheCatalogo.end())
        return it->second.isEmpty() ? QStringList() : it->second.split(kPuntoYComa);
    QStringList columnas;
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(tabla)) {
        if (sinMemos && c.type == QLatin1String("text"))
            continue;
        columnas << (extendida ? c.name + QLatin1Char(',') + TipoExtendido(c) : c.name);
    }
    CacheCatalogo[clave] = columnas.join(kPuntoYComa);
    return columnas;
}

QString TModuloDatos::NombreCamposTabla(const QString& NombreTabla, const QString& Opciones)
{
    if (!NombreTabla.contains(QLatin1Char(',')))
        return ColumnasTabla(NombreTabla, Opciones).join(kPuntoYComa);
    const QStringList tablas = NombreTabla.split(QLatin1Char(','));
    QString comunes;
    for (const QString& columna : ColumnasTabla(tablas[0].trimmed(), Opciones)) {
        bool enTodas = true;
        for (int i = 1; i < tablas.size() && enTodas; ++i)
            enTodas =
                ColumnasTabla(tablas[i].trimmed(), Opciones).contains(columna, Qt::CaseInsensitive);
        if (enTodas)
            comunes += columna + kPuntoYComa;
    }
    return comunes;
}

int TModuloDatos::IndiceCampo(TDataSet* Tabla, const QString& Campo)
{
    int indice = 0;
    for (int i = 0; Tabla != nullptr && i < Tabla->FieldCount(); ++i)
        if (Tabla->Fields(i)->FieldName().compare(Campo, Qt::CaseInsensitive) == 0)
            indice = i;
    return indice;
}

QString TModuloDatos::PosicionActual(TDataSet* DataSet)
{
    QString tabla;
    if (TXOQTable* t = TablaDeDataSet(DataSet))
        tabla = t->TableName();
    else if (auto* q = dynamic_cast<TADOQuery*>(DataSet))
        tabla = TablaSentenciaSQL(q->SQL().Text());
    if (tabla.isEmpty() || DataSet == nullptr || !DataSet->Active())
        return {};
    return TextoPosicion(DataSet, CamposIndice(tabla, {}));
}

QString TModuloDatos::PosicionUltima(TXOQTable* Tabla)
{
    try {
        const QStringList campos = CamposIndice(Tabla->TableName(), {});
        if (campos.isEmpty())
            return {};
        QVariantList actual;
        for (const QString& nombre : campos)
            actual << Tabla->FieldByName(nombre)->Value();
        TXOQTable segunda;
        segunda.SetDatabaseName(Tabla->DatabaseName());
        segunda.SetTableName(Tabla->TableName());
        segunda.SetIndexName({});
        segunda.Open();
        for (int k = int(campos.size()); k >= 1; --k) {
            const int fijos = k - 1;
            if (fijos >= 1 && fijos <= kCamposRango - 1)
                segunda.SetRange(actual.mid(0, fijos), actual.mid(0, fijos));
            else
                segunda.CancelRange();
            segunda.Last();
            if (!segunda.IsEmpty() && !segunda.Fields(0)->AsString().isEmpty())
                break;
        }
        return TextoPosicion(segunda.DataSet(), campos);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TModuloDatos::GetPosicion(TXOQTable* Tabla)
{
    try {
        return ValoresClave(Tabla->DataSet(), CamposIndice(Tabla->TableName(), {}));
    } catch (const std::exception&) {
        return {};
    }
}

bool TModuloDatos::GotoPosicion(TXOQTable* Tabla, const QVariant& Posicion)
{
    const QVariantList valores = Posicion.toList();
    if (Posicion.isNull() || valores.isEmpty())
        return false;
    const QStringList campos = CamposIndice(Tabla->TableName(), {});
    return Tabla->Locate(campos.join(kPuntoYComa),
                         valores.size() == 1 ? valores.first() : QVariant(valores));
}

QVariant TModuloDatos::MarcarPosicion(TXOQTable* Tabla)
{
    QVariantList marca;
    marca << Tabla->IndexName();
    const QStringList camposIndice = CamposIndice(Tabla->TableName(), Tabla->IndexName());
    const TBookmark marcador = Tabla->GetBookmark();
    Tabla->First();
    marca << TextoPosicion(Tabla->DataSet(), camposIndice);
    Tabla->Last();
    marca << TextoPosicion(Tabla->DataSet(), camposIndice);
    Tabla->GotoBookmark(marcador);
    Tabla->FreeBookmark(marcador);
    const QVariant clave = GetPosicion(Tabla);
    marca << clave.toList();
    return marca;
}

bool TModuloDatos::IrAPosicion(TXOQTable* Tabla, const QVariant& Marca)
{
    const QVariantList marca = Marca.toList();
    if (marca.size() < 3)
        return false;
    if (!Tabla->Active())
        Tabla->Open();
    Tabla->SetIndexName(marca[0].toString());
    Tabla->CancelRange();
    const QStringList campos = CamposIndice(Tabla->TableName(), marca[0].toString());
    if (!campos.isEmpty() && campos.size() <= kCamposRango) {
        QVariantList desde, hasta;
        for (int i = 0; i < campos.size(); ++i) {
            const TField* campo = Tabla->FieldByName(campos[i]);
            desde << ValorRango(campo, ExtraerElemento(i, marca[1].toString(), kPuntoYComa), false);
            hasta << ValorRango(campo, ExtraerElemento(i, marca[2].toString(), kPuntoYComa), true);
        }
        try {
            Tabla->SetRange(desde, hasta);
        } catch (const std::exception&) {
            Tabla->CancelRange(); // a range the table cannot apply leaves it unranged
        }
    }
    const QVariantList clave = marca.mid(3);
    return GotoPosicion(Tabla, QVariant(clave));
}
