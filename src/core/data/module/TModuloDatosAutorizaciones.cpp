// Finer rights of a user (processes, tables, saved queries), row filters on calculated fields
// and the emptying of fields.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

namespace
{

// Integers are told apart from the other numbers so that Comparar can compare them as qint64; a
// large key would lose digits if it went through double.
bool EsTipoEntero(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
}

// Types that Comparar compares as double. Dates belong here too, because both sides are first
// turned into day numbers.
bool EsTipoNumericoOFecha(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd || t == ftDate ||
           t == ftTime || t == ftDateTime;
}

bool EsTipoFecha(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

// Puts a calculated value on the same scale as FiltroANumero. A plain date counts as its midnight,
// and a text that is not a number counts as 0.
double DatoANumero(const QVariant& dato)
{
    if (dato.typeId() == QMetaType::QDateTime)
        return FieldText::DateTimeToFloat(dato.toDateTime());
    if (dato.typeId() == QMetaType::QDate)
        return FieldText::DateTimeToFloat(dato.toDate().startOfDay());
    if (dato.typeId() == QMetaType::QString) {
        double v = 0;
        return FieldText::TryStrToFloat(dato.toString(), v) ? v : 0;
    }
    return dato.toDouble();
}

// Reads the filter text by the type of the field, since a date and a number are written
// differently. Text that cannot be read becomes 0 instead of failing.
double FiltroANumero(const QString& texto, TFieldType tipo)
{
    if (EsTipoFecha(tipo)) {
        QDateTime fecha;
        return FieldText::TryStrToDateTime(texto, fecha) ? FieldText::DateTimeToFloat(fecha) : 0;
    }
    double v = 0;
    return FieldText::TryStrToFloat(texto, v) ? v : 0;
}

// -1, 0 or 1 as the datum is below, equal to or above the filter value.
int Comparar(const TField* campo, QVariant& dato, const QString& valor)
{
    const TFieldType tipo = campo->DataType();
    if (EsTipoEntero(tipo)) {
        bool ok = false;
        const qint64 filtro = valor.trimmed().toLongLong(&ok);
        // A null datum counts as 0 here, and so does a filter that is not an integer. With filter
        // "5", a null gives -1 and a 7 gives 1.
        const qint64 d = dato.isNull() ? 0 : dato.toLongLong();
        return d < (ok ? filtro : 0) ? -1 : (d > (ok ? filtro : 0) ? 1 : 0);
    }
    if (EsTipoNumericoOFecha(tipo)) {
        // The datum is a reference into the caller's list, so this replacement of null by 0
        // remains there after the comparison.
        if (dato.isNull())
            dato = 0;
        const double filtro = FiltroANumero(valor, tipo);
        const double d = DatoANumero(dato);
        return d < filtro ? -1 : (d > filtro ? 1 : 0);
    }
    const int c = dato.toString().compare(valor, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool TModuloDatos::EsProcesoAutorizado(const QString& CodUsuario, const QString& IdProceso)
{
    QString procesos;
    // Rights that cannot be read refuse the process.
    if (!LeerValorUsuario(CodUsuario, QStringLiteral("ProcesosNoAutorizados"), procesos))
        return false;
    return !procesos.contains(IdProceso);
}

bool TModuloDatos::EsTablaAccesible(const QString& CodUsuario, const QString& NombreTabla)
{
    if (EsUsuarioConfigurador(CodUsuario, QStringLiteral("Silencio")))
        return true;
    QString tablas;
    if (!LeerValorUsuario(CodUsuario, QStringLiteral("TablasNoAccesibles"), tablas))
        return false;
    // Commas are put around both the list and the name so that whole entries match: with
    // "FILTROS,CLIENTES" the table FILTRO stays accessible, as ",FILTRO," does not occur.
    return !(QLatin1Char(',') + tablas + QLatin1Char(','))
                .contains(QLatin1Char(',') + NombreTabla + QLatin1Char(','));
}

bool TModuloDatos::EsConsultaSQLAutorizada(const QString& Descripcion, const QString& CodUsuario)
{
    if (EsUsuarioConfigurador(CodUsuario, QStringLiteral("Silencio")))
        return true;
    TSqlConnection* conexion = ConexionTabla(QStringLiteral("FILTRO"));
    if (conexion == nullptr)
        return false;
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT Instrucciones FROM FILTRO WHERE NombreTabla = 'SQL' AND "
                       "Descripcion = ?"),
        {Descripcion});
    if (!r.ok)
        return false;
    // A description without a row in FILTRO goes on with empty instructions; it is not refused at
    // this point.
    const QString instrucciones = r.rows.isEmpty() ? QString() : r.rows[0][0].toString();
    const QString usuarios = ValorClave(QStringLiteral("UsuariosAutorizados"), instrucciones);
    if (usuarios.trimmed().isEmpty())
        return true;
    // The list is compared with the code that GetCodigoUsuarioPerfil gives for the user, not with
    // CodUsuario itself. Blanks around the entries are ignored, but case counts.
    const QString perfil = GetCodigoUsuarioPerfil(CodUsuario);
    for (const QString& u : usuarios.split(QLatin1Char(',')))
        if (u.trimmed() == perfil)
            return true;
    return false;
}

// Each filter line reads "field;operator;value" and the row must pass all those that name a
// calculated field. For "Total;>=;100" a Total of 80 rejects the row. Lines with fewer than three
// parts, or with an operator other than =, >= and <=, reject nothing.
bool TModuloDatos::FiltrarCamposCalculadosOK(TDataSet* DataSet, QVariantList& Datos,
                                             const QStringList& ListaFiltros)
{
    if (ListaFiltros.isEmpty() || DataSet == nullptr)
        return true;
    int n = 0;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* campo = DataSet->Fields(i);
        if (!campo->Calculated())
            continue;
        // Datos holds values for the calculated fields alone, in field order. If the fields are A
        // (stored), B and C (both calculated), B is Datos[0] and C is Datos[1], so the counter
        // must advance for calculated fields without a filter too.
        const int indice = n++;
        if (indice >= Datos.size())
            break;
        for (const QString& linea : ListaFiltros) {
            const QStringList p = linea.split(QLatin1Char(';'));
            if (p.size() < 3 || p[0].compare(campo->FieldName(), Qt::CaseInsensitive) != 0)
                continue;
            const int c = Comparar(campo, Datos[indice], p[2]);
            if ((p[1] == QLatin1String("=") && c != 0) || (p[1] == QLatin1String(">=") && c < 0) ||
                (p[1] == QLatin1String("<=") && c > 0))
                return false;
        }
    }
    return true;
}

bool TModuloDatos::EsCampoHora(const TField* Campo)
{
    return Campo != nullptr && Campo->DataType() == ftDateTime &&
           Campo->FieldName().contains(QLatin1String("Hora"));
}

void TModuloDatos::InicializaValorCampo(TField* Campo)
{
    if (Campo == nullptr)
        return;
    TDataSet* ds = Campo->DataSet();
    // A field can be assigned only while its data set is in edit or insert state, so a browsing
    // one is opened for editing first. If that fails, the field keeps its value and the caller is
    // not told. The row is not posted here.
    if (ds != nullptr && ds->State() == dsBrowse) {
        try {
            ds->Edit();
        } catch (...) {
            return;
        }
    }
    switch (Campo->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        Campo->SetAsInteger(0);
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        Campo->SetAsFloat(0);
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        // Dates get the agreed empty date, not a null, whereas the blob types below are cleared.
        Campo->SetAsDateTime(FieldText::EmptyDate());
        break;
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
        Campo->SetAsString(QString());
        break;
    case ftBlob:
    case ftGraphic:
        Campo->Clear();
        break;
    // Types not listed, ftAutoInc among them, keep their value.
    default:
        break;
    }
}
