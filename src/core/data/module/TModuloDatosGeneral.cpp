// Creation of the central data module and the general parameters (PARAGENE) it keeps for the
// whole program, with their calculated fields.
#include "core/data/module/ClaveAcceso.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"


namespace
{

// Prepares the module's shared state and answers look-ups of general parameters from memory.
// ModuloDatosCreate ensures the tables, loads the PARAGENE row and then the base currency, which
// is found through a code held in that row. The row lives in fParamGenerales under lower-case
// field names, and calculated entries go into the same map, so ParamGeneral reads both alike. The
// company part runs only when CodigoEmpresaActiva is not 0. ParamGeneralesAfterPost repeats the
// two loads in the same order, so the copies in memory follow the stored row.
const QString kPlantillaEstandar = QStringLiteral("#,###.##");

QString Minusculas(const QString& s)
{
    // The names looked up are ASCII, and a document's amounts look some up many times each:
    // folded by hand, without the Unicode case tables (any other text is folded by them).
    QString r(s.size(), Qt::Uninitialized);
    // The buffer starts uninitialised, so the loop has to write each position; the only early exit
    // throws the buffer away and returns another string.
    QChar* d = r.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // One character outside ASCII sends the whole text to toLower, so the result is never half
        // folded by each method.
        if (c >= 0x80)
            return s.toLower();
        d[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return r;
}

// The value of a key of a memo whose keys and values are stored scrambled.
QString ValorClaveEncriptada(const QString& Nombre, const QString& Memo)
{
    // The keys of the memo are scrambled too, so the name is scrambled first and that text is what
    // gets looked up. A name that can't be scrambled gives an empty value.
    QString clave;
    if (!EncriptarTextoXOQ(Nombre, QStringLiteral("Silenciosa"), clave))
        return {};
    QString valor;
    DesencriptarTextoXOQ(ValorClave(clave, Memo), valor);
    return valor;
}

QString SINO(bool valor)
{
    return valor ? QStringLiteral("SI") : QStringLiteral("NO");
}

} // namespace

// Null means "no general database to work with": no session, no database object or a closed
// connection. Callers test the pointer instead of repeating the three checks.
TSqlConnection* TModuloDatos::ConexionGeneralA()
{
    if (SesionDatos() == nullptr || SesionDatos()->DatabaseGeneral == nullptr ||
        !SesionDatos()->DatabaseGeneral->Conexion().IsOpen())
        return nullptr;
    return &SesionDatos()->DatabaseGeneral->Conexion();
}

// Chooses between the general database and the company's by the table name alone. Null has the
// same meaning as in ConexionGeneralA.
TSqlConnection* TModuloDatos::ConexionTabla(const QString& NombreTabla)
{
    if (EsTablaBaseDatosGeneral(NombreTabla))
        return ConexionGeneralA();
    if (SesionDatos() == nullptr || SesionDatos()->Database == nullptr ||
        !SesionDatos()->Database->Conexion().IsOpen())
        return nullptr;
    return &SesionDatos()->Database->Conexion();
}

bool TModuloDatos::AsegurarTabla(const QString& NombreTabla)
{
    // The connection is resolved first because the same table name is looked up in the catalogue
    // of whichever database owns it.
    TSqlConnection* conexion = ConexionTabla(NombreTabla);
    if (conexion == nullptr)
        return false;
    if (conexion->Catalogue().TableExists(NombreTabla))
        return true;
    // An installed CreacionTabla takes precedence and receives the database name with a "?" in
    // front. The InteraccionDatos callback is tried only without it, and with neither the result
    // is false.
    if (CreacionTabla)
        return CreacionTabla(NombreTabla, QLatin1Char('?') + conexion->DatabaseName());
    QString tabla = NombreTabla;
    const auto& crear = InteraccionDatos().CreacionTablaOK;
    return crear && crear(tabla, *conexion, CodigoEmpresaActiva);
}

void TModuloDatos::ModuloDatosCreate()
{
    // Buffers, numeric template and flags get their starting values before any callback or query
    // runs. PlantillaNumericaStd in particular must be set here, because CargarPlantillasNumericas
    // leaves it alone when the parameter is empty.
    BufferDatabaseTXT.clear();
    BufferGeneral.clear();
    PlantillaNumericaStd = kPlantillaEstandar;
    BufferActivado = false;
    EsEliminacionMultiple = false;
    if (const auto& iniciar = InteraccionDatos().IniciarDialogosModulo)
        iniciar(*this);
    // Every unit asks the module which fields the user may not see.
    EstablecerCampoNoVisibleUsuarioActual(&TModuloDatos::EsCampoNoVisibleUsuarioActual);

    // USUARIO has to exist before CrearAdministradorSiVacio counts its rows.
    AsegurarTabla(QStringLiteral("USUARIO"));
    AsegurarTabla(QStringLiteral("INCAPLIC"));
    CrearAdministradorSiVacio();

    if (CodigoEmpresaActiva != 0) {
        AsegurarTabla(QStringLiteral("EMPRESA"));
        TSqlConnection* general = ConexionGeneralA();
        const TSqlResult empresa =
            general
                ? general->Execute(QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Codigo = ?"),
                                   {CodigoEmpresaActiva})
                : TSqlResult{false, {}, {}, {}, -1};
        // A failed query, a missing general connection and an unknown company all end in the same
        // warning, and loading goes on afterwards.
        if (!empresa.ok || empresa.rows.isEmpty())
            MensajeAviso(
                QStringLiteral("¡No ha sido posible posicionar el objeto de la tabla EMPRESA!"));
        // The parameters come before CargarMonedaBase, which takes CodigoMonedaBase from them;
        // MONEDA itself is ensured in between.
        CargarParamGenerales();
        for (const char* tabla : {"MONEDA", "RESPDOC", "GRANTAB", "GRANALIS", "REGACCES"})
            AsegurarTabla(QString::fromLatin1(tabla));
        CargarMonedaBase();
        CodigoOperario = 0;
        QString modelo = ConfiguracionInicio().AliasBaseDatosModelo;
        // compare gives 0 for equal names, so the operator is looked up only when the open
        // database is not the model one; in the model database CodigoOperario stays 0.
        if (modelo.isEmpty())
            modelo = TSesionDatos::NombreBaseDatosModelo();
        // A company whose database has no operators yet simply has no operator code: the
        // look-up runs silently and its error text counts as 0.
        if (SesionDatos()->Database->Conexion().DatabaseName().compare(modelo, Qt::CaseInsensitive))
            CodigoOperario =
                EjecutarSentenciaSQL(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE "
                                                    "CodigoUsuario = ") +
                                         EntreComillas(CodigoUsuarioActivo),
                                     QStringLiteral("Database"), QStringLiteral("Silenciosa"))
                    .toInt();
    }

    // The flag is up while the list is being emptied and comes down afterwards; ModuloDatosCreado
    // is set last, once the rest is in place.
    HayQueEsperarALaListaRejillasCambiadas = true;
    ListaRejillasCambiadas.clear();
    HayQueEsperarALaListaRejillasCambiadas = false;
    ModuloDatosCreado = true;
}

void TModuloDatos::ModuloDatosDestroy()
{
    ListaRejillasCambiadas.clear();
    BufferDatabaseTXT.clear();
    BufferGeneral.clear();
    ModuloDatosCreado = false;
}

void TModuloDatos::CrearAdministradorSiVacio()
{
    TSqlConnection* general = ConexionGeneralA();
    if (general == nullptr)
        return;
    const TSqlResult n = general->Execute(QStringLiteral("SELECT COUNT(*) FROM USUARIO"));
    // Goes on only when the count was read and is exactly 0. A failed count is not taken for an
    // empty table, so nothing is inserted then.
    if (!n.ok || n.rows.isEmpty() || n.rows[0][0].toInt() != 0)
        return;
    // The first administrator's password is a setting of the configuration file (empty by
    // default), stored hashed like any other.
    const QString clave = ConfiguracionInicio().Valor(QStringLiteral("ClaveAdministradorInicial"));
    const TSqlResult r = general->Execute(
        QStringLiteral("INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, "
                       "CodigoUsuarioPerfil, Empresas, ProgramasNoAccesibles, "
                       "ProgramasSoloLectura, ProgramasActivos, Favoritos, Configuracion) "
                       "VALUES (?, ?, ?, ?, '', '', '', '', '', '', '')"),
        {CodigoUsuarioAdministrador, QStringLiteral("Administrador"),
         QStringLiteral("Administrador"), CalcularHashClaveAcceso(clave)});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡Imposible definir el usuario administrador!"));
        return;
    }
    // Reached only after a successful insert: the new administrator becomes the active user.
    CodigoUsuarioActivo = CodigoUsuarioAdministrador;
}

void TModuloDatos::CargarParamGenerales()
{
    // Clearing first keeps fields of an earlier load from surviving, for instance after a change
    // of company. If the table is missing or empty the map stays empty and look-ups give invalid
    // values.
    fParamGenerales.clear();
    if (AsegurarTabla(QStringLiteral("PARAGENE"))) {
        TSqlConnection* conexion = ConexionTabla(QStringLiteral("PARAGENE"));
        const TSqlResult r =
            conexion->Execute(QStringLiteral("SELECT TOP 1 * FROM PARAGENE ORDER BY IdRegistro"));
        if (r.ok && !r.rows.isEmpty()) {
            for (int i = 0; i < r.columns.size(); ++i)
                fParamGenerales[Minusculas(r.columns[i].name)] = r.rows[0][i];
        }
    }
    CargarPlantillasNumericas();
    // The arrays are used from 1 to 5 to match the fields Iva1 to Iva5 and Recargo1 to Recargo5;
    // index 0 is fixed at 0. A missing field converts to 0.
    PorcentajeIVA[0] = PorcentajeRgo[0] = 0;
    for (int n = 1; n <= 5; ++n) {
        PorcentajeIVA[n] = ParamGeneral(QStringLiteral("Iva%1").arg(n)).toDouble();
        PorcentajeRgo[n] = ParamGeneral(QStringLiteral("Recargo%1").arg(n)).toDouble();
    }
    // Has to follow the load, since the calculated entries are added to the map that was cleared
    // above.
    ParamGeneralesCalcFields();
}

void TModuloDatos::CargarPlantillasNumericas()
{
    const QString std = ParamGeneralTexto(QStringLiteral("PlantillaNumericaStd"));
    // Three cases: an empty parameter keeps the current template, "Ninguna" means no template (an
    // empty string), and any other text is the template itself.
    if (!std.isEmpty())
        PlantillaNumericaStd = std == QLatin1String("Ninguna") ? QString() : std;
    const QString ext = ParamGeneralTexto(QStringLiteral("PlantillaNumericaExt"));
    for (int n = 1; n <= 5; ++n) {
        const QString clave = QStringLiteral("PlantillaNumerica%1").arg(n);
        // Each numbered template starts as the standard one with no fields, so an entry that is
        // not in the extended text falls back to it.
        PlantillasNumericas[n] = PlantillaNumericaStd;
        CamposPlantillaNumerica[n].clear();
        if (!ext.contains(clave))
            continue;
        const QString valor = ValorClave(clave, ext);
        // The first blank separates the template from its field list.
        // "PlantillaNumerica2=#,##0.000 Precio,Coste" gives the template "#,##0.000" and the
        // fields Precio and Coste; without a blank the whole value is the template.
        const qsizetype blanco = valor.indexOf(QLatin1Char(' '));
        PlantillasNumericas[n] = blanco < 0 ? valor : valor.left(blanco);
        if (blanco >= 0)
            CamposPlantillaNumerica[n] = valor.mid(blanco + 1).split(QLatin1Char(','));
    }
}

void TModuloDatos::CargarMonedaBase()
{
    // Neutral values are set before the query, so a missing table or currency leaves an exchange
    // rate of 1 and not one of 0 or of the previous currency.
    DecimalesMonedaBase = 0;
    CambioMonedaBase = 1;
    AbreviaturaMonedaBase.clear();
    DescripcionMonedaBase.clear();
    TSqlConnection* conexion = ConexionTabla(QStringLiteral("MONEDA"));
    if (conexion == nullptr)
        return;
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT Decimales, Cambio, Abreviatura, Descripcion FROM MONEDA WHERE "
                       "Codigo = ?"),
        {ParamGeneral(QStringLiteral("CodigoMonedaBase")).toInt()});
    if (!r.ok || r.rows.isEmpty())
        return;
    DecimalesMonedaBase = r.rows[0][0].toInt();
    CambioMonedaBase = r.rows[0][1].toDouble();
    AbreviaturaMonedaBase = r.rows[0][2].toString();
    DescripcionMonedaBase = r.rows[0][3].toString();
}

void TModuloDatos::ParamGeneralesAfterPost()
{
    CargarParamGenerales();
    CargarMonedaBase();
}

void TModuloDatos::ParamGeneralesCalcFields()
{
    QString organismo;
    // The demo value wins only if the demo mode is on and a value was given; otherwise the tax
    // body comes from the company's scrambled configuration, and stays empty if that can't be
    // read.
    if (ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo")) &&
        !OrganismoTributarioDemo.isEmpty()) {
        organismo = OrganismoTributarioDemo;
    } else if (TSqlConnection* general = ConexionGeneralA()) {
        const TSqlResult r =
            general->Execute(QStringLiteral("SELECT Configuracion FROM EMPRESA WHERE Codigo = ?"),
                             {CodigoEmpresaActiva});
        if (r.ok && !r.rows.isEmpty())
            organismo = ValorClaveEncriptada(QStringLiteral("OrganismoTributario"),
                                             r.rows[0][0].toString());
    }
    auto& p = fParamGenerales;
    // Keys are written in lower case because ParamGeneral folds the name it is asked for; an entry
    // with a capital would never be found.
    p[QStringLiteral("organismotributario")] = organismo;
    // The flags come from parts of one text. "Bizkaia (T)" gives SI for TicketBAI, Batuz and both
    // transitional flags, while "Araba" gives SI for TicketBAI alone among those four.
    const bool ticketBAI = organismo.contains(QLatin1String("Araba")) ||
                           organismo.contains(QLatin1String("Gipuzkoa")) ||
                           organismo.contains(QLatin1String("Bizkaia"));
    const bool transitorio = organismo.contains(QLatin1String("(T)"));
    const bool batuz = organismo.contains(QLatin1String("Bizkaia"));
    p[QStringLiteral("tieneticketbai")] = SINO(ticketBAI);
    p[QStringLiteral("tieneticketbaitransitorio")] = SINO(ticketBAI && transitorio);
    p[QStringLiteral("tienebatuzenfacturacion")] = SINO(true);
    p[QStringLiteral("tienebatuz")] = SINO(batuz);
    p[QStringLiteral("tienebatuztransitorio")] = SINO(batuz && transitorio);

    const bool sdh = organismo.contains(QLatin1String("SDH"));
    p[QStringLiteral("tienesdh")] = SINO(sdh);
    p[QStringLiteral("tienelogsdh")] = QStringLiteral("NO");
    const QString opciones = QStringLiteral("Silenciosa");
    if (sdh) {
        const QString cfg = EjecutarSentenciaSQL(
            QStringLiteral("SELECT CfgOrganismoTributario FROM PARAFACT ORDER BY IdRegistro DESC"),
            QStringLiteral("Database"), opciones);
        // UltimaSentenciaFallida refers to the latest statement, so it is checked before another
        // one runs. The entry is NO without SDH, empty when the query fails, and otherwise the
        // LOGSDH value of the SDH section.
        p[QStringLiteral("tienelogsdh")] =
            UltimaSentenciaFallida()
                ? QString()
                : ValorClave(QStringLiteral("LOGSDH"),
                             ExtraerSeccionINI(QStringLiteral("SDH"), cfg));
    }
    p[QStringLiteral("tieneduzu")] = SINO(true);
    const QString transporte = EjecutarSentenciaSQL(
        QStringLiteral("SELECT CfgTransporte FROM PARAFACT ORDER BY IdRegistro DESC"),
        QStringLiteral("Database"), opciones);
    p[QStringLiteral("tienelogduzu")] =
        UltimaSentenciaFallida()
            ? QString()
            : ValorClave(QStringLiteral("LOGDuZU"),
                         ExtraerSeccionINI(QStringLiteral("DuZU"), transporte));
}

QVariant TModuloDatos::ParamGeneral(const QString& Campo) const
{
    // An unknown field gives an invalid QVariant, which converts to 0 or to an empty text, so
    // callers can't tell it from an empty parameter unless they check isValid.
    const auto it = fParamGenerales.find(Minusculas(Campo));
    return it == fParamGenerales.end() ? QVariant() : it->second;
}

QString TModuloDatos::ParamGeneralTexto(const QString& Campo) const
{
    return ParamGeneral(Campo).toString();
}
