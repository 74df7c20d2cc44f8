/*
 * Converts the general search's settings between the user's stored text and
 * TConfiguracionBusqueda. LeerConfiguracionBusqueda starts from the defaults and overlays the
 * object's entry; TextoConfiguracionBusqueda writes the structure back, and
 * SustituirConfiguracionBusqueda puts that text into the full setting. Reader and writer must
 * agree on the ">>" parts of the search kind and on the ";" between columns, so a change to one
 * needs the same change in the other.
 */
#include "core/dialogs/ConfiguracionBusqueda.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/UtilidadesFramework.h"

namespace ConfiguracionBusqueda
{
// These names are compared exactly, case included, when a line is looked up. They are initialised
// at run time, so a static initialiser in another source file must not call Inicial() or
// ValoresPosibles(): the names might still be empty there.
const QString kNumeroMaximo = QStringLiteral("Número Máximo de Registros a Mostrar");
const QString kTiempoEspera = QStringLiteral("Tiempo de Espera Máximo");
const QString kModalidad = QStringLiteral("Modalidad de Búsqueda por Defecto");
const QString kMostrarSiempre = QStringLiteral("Mostrar Resultados Siempre");
const QString kFormatoRejilla = QStringLiteral("Formato de Rejilla");

// Reading an entry walks these lines, so a parameter without a default here would never be read
// from the stored text.
QString Inicial()
{
    return kNumeroMaximo + QStringLiteral("=100\r\n") + kTiempoEspera + QStringLiteral("=5\r\n") +
           kModalidad + QStringLiteral("=Auto\r\n") + kMostrarSiempre + QStringLiteral("=NO\r\n") +
           kFormatoRejilla + QStringLiteral("=Auto");
}

QString ValoresPosibles()
{
    return kNumeroMaximo + QStringLiteral("=100,1000,10000,Todos\r\n") + kTiempoEspera +
           QStringLiteral("=1,5,15,30,Ilimitado\r\n") + kModalidad +
           QStringLiteral("=Auto,Directa,Comprehensiva,Restrictiva,Limitada,Filtrado\r\n") +
           kMostrarSiempre + QStringLiteral("=SI,NO\r\n") + kFormatoRejilla +
           QStringLiteral("=Auto,Personalizado");
}
} // namespace ConfiguracionBusqueda

using namespace ConfiguracionBusqueda;

namespace
{
// User settings write ":" for "=" and "," for line breaks.
QStringList Entradas(const QString& datos)
{
    QString t = datos;
    t.replace(QLatin1Char(':'), QLatin1Char('='));
    // The comma is the separator between objects, so no stored value may contain one; column
    // layouts use ";" for that reason.
    return t.split(QLatin1Char(','), Qt::SkipEmptyParts);
}
} // namespace

QString TConfiguracionBusqueda::Valor(const QString& Parametro) const
{
    for (const QString& l : Lineas)
        if (NombreLinea(l) == Parametro)
            return ValorLinea(l);
    return {};
}

// An existing line is replaced in place, which keeps the order in which the parameters are shown
// and stored; an unknown name goes to the end.
void TConfiguracionBusqueda::SetValor(const QString& Parametro, const QString& Valor)
{
    for (QString& l : Lineas)
        if (NombreLinea(l) == Parametro) {
            l = Parametro + QLatin1Char('=') + Valor;
            return;
        }
    Lineas << Parametro + QLatin1Char('=') + Valor;
}

// A call such as "Ventas(2020)" gives the key "Ventas", so searches on one function share their
// settings whatever the arguments.
QString ClaveConfiguracionBusqueda(const QString& NombreObjeto, bool EsFuncion)
{
    return EsFuncion ? NombreObjeto.section(QLatin1Char('('), 0, 0).trimmed() : NombreObjeto;
}

TConfiguracionBusqueda LeerConfiguracionBusqueda(const QString& DatosBusquedaG,
                                                 const QString& Clave)
{
    TConfiguracionBusqueda cfg;
    cfg.Lineas = LineasTexto(Inicial());
    QString entrada;
    for (const QString& e : Entradas(DatosBusquedaG))
        if (NombreLinea(e).compare(Clave, Qt::CaseInsensitive) == 0)
            entrada = ValorLinea(e);
    // The loop runs over a fresh copy of the defaults because SetValor changes cfg.Lineas along
    // the way.
    for (const QString& linea : LineasTexto(Inicial())) {
        const QString parametro = NombreLinea(linea);
        // The stored "(acr:100)" has already become "(acr=100)" here, hence the "=" in the opening
        // mark. A parameter that is not found keeps its default.
        const QString valor = ExtraerEntre(
            entrada, QLatin1Char('(') + GetAcronimoParametroCfg(parametro) + QLatin1Char('='),
            QStringLiteral(")"));
        if (valor.isEmpty())
            continue;
        QString efectivo = valor;
        const QStringList partes = valor.split(QStringLiteral(">>"));
        // A stored column list is split into Columnas, while the line itself keeps only the word
        // "Personalizado", one of the values the dialog offers.
        if (parametro == kFormatoRejilla) {
            cfg.Columnas = valor == QLatin1String("Auto") ? QStringList()
                                                          : valor.split(QLatin1Char(';'));
            efectivo = valor == QLatin1String("Auto") ? valor : QStringLiteral("Personalizado");
        } else if (parametro == kModalidad && valor.startsWith(QLatin1String("Auto"))) {
            // "Auto>>Limitada>>Nombre" gives the last kind used, "Limitada", and its column,
            // "Nombre"; the line itself keeps just "Auto".
            cfg.Modalidad = partes.value(1);
            if (cfg.Modalidad == QLatin1String("Limitada"))
                cfg.Limitada = partes.value(2);
            efectivo = QStringLiteral("Auto");
        } else if (parametro == kModalidad && valor.startsWith(QLatin1String("Limitada"))) {
            cfg.Limitada = partes.value(1);
            efectivo = QStringLiteral("Limitada");
        } else if (parametro == kModalidad) {
            cfg.Limitada.clear();
        }
        cfg.SetValor(parametro, efectivo);
    }
    return cfg;
}

QString TextoConfiguracionBusqueda(const TConfiguracionBusqueda& Cfg, const QString& TextoABuscar,
                                   const QStringList& ColumnasRejilla)
{
    QString texto;
    for (const QString& linea : Cfg.Lineas) {
        const QString parametro = NombreLinea(linea);
        QString valor = ValorLinea(linea);
        if (parametro == kFormatoRejilla && valor == QLatin1String("Personalizado")) {
            // With no columns to store the parameter is left out, and the next reading falls back
            // to the default layout.
            if (ColumnasRejilla.isEmpty())
                continue;
            valor = ColumnasRejilla.join(QLatin1Char(';'));
        } else if (parametro == kModalidad && valor == QLatin1String("Limitada")) {
            // The column comes from the search text: "Buscar en Nombre>>" is stored as
            // "Limitada>>Nombre".
            valor += QStringLiteral(">>") +
                     ExtraerEntre(TextoABuscar, QStringLiteral("Buscar en "), QStringLiteral(">>"));
        } else if (parametro == kModalidad && valor == QLatin1String("Auto")) {
            valor += QStringLiteral(">>") + Cfg.Modalidad;
            if (Cfg.Modalidad == QLatin1String("Limitada"))
                valor += QStringLiteral(">>") + Cfg.Limitada;
        }
        texto += QLatin1Char('(') + GetAcronimoParametroCfg(parametro) + QLatin1Char(':') + valor +
                 QLatin1Char(')');
    }
    return texto;
}

QString SustituirConfiguracionBusqueda(const QString& DatosBusquedaG, const QString& Clave,
                                       const QString& Texto)
{
    QStringList entradas = DatosBusquedaG.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString nueva = Clave + QLatin1Char(':') + Texto;
    // Only the part before the first ":" is compared, and the text is not converted, so the
    // entries of other objects go back exactly as they were.
    for (QString& e : entradas)
        if (e.section(QLatin1Char(':'), 0, 0).compare(Clave, Qt::CaseInsensitive) == 0) {
            e = nueva;
            return entradas.join(QLatin1Char(','));
        }
    entradas << nueva;
    return entradas.join(QLatin1Char(','));
}
