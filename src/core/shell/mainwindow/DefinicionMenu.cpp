/*
 * Turns a text table into the main menu and finds the way back from a menu item to its command.
 * LeerTabla parses the table once, on the first call of ComandosMenu, which also fills an index
 * from name to position. ConstruirMenuPrincipal creates one item per command and gives it the
 * command's name; ComandoDeItem later uses that name to look the command up. The name is therefore
 * the link between both sides and has to be unique and stay unchanged. The remaining functions
 * walk a built menu and search it by name or caption.
 */
#include "core/shell/mainwindow/DefinicionMenu.h"

#include "platform/ui/Controles.h"

#include <QHash>
#include <QSet>

namespace
{

// One line per item, two blanks of indentation per level:
//   caption | window name ("f...") or "@" (operation of the main window) or "" (none)
//           | states ("D" disabled, "H" hidden, "F1" help key) | name (when not derived)
// Separators are items captioned "-".
const char* const kTablaMenu = R"(&Aplicación||| Aplicacion
  &Cambio Empresa|@|D|CambioEmpresa1
  Configuración &Personal|@||ConfiguracionPersonal1
  Consultas S&QL|fGENECSQL||ConsultasSQL1
  Consultar a la IA|@||ConsultarIA1
  -|||
  &Salir|@||Salir1
&Tablas|||Tablas1
  &Parámetros|||Parametros1
    &Globales|fGENEPARA||
    de &Ofertas a Clientes|fOCLIPARA||
    de &Cartera de Pedidos|fPEDIPARA||
    de &Facturación|fFACTPARA||
    de &Terminal Punto Venta|fPUNTPARA||
    de EDI|fODETPARA||
    de &Contabilidad|fCONTPARA|D|
    de &Almacén|fALMAPARA||
  Maestro de Textos|fGENEMTEX||
  Maestro de &Grupos de Análisis|fGENEGANA||
  -|||
  Maestro de &Artículos|fALMAARTI||
  Maestro de &Clientes|fFACTCLIE||Clientes1
  Maestro de C&lientes Potenciales|fFACTCLIP||
  Maestro de &Agentes|fFACTAGEN||
  Maestro de Responsables de Cuenta|fFACTRESP||
  Maestro de T&ransportistas|fFACTTRAN||
  Maestro de &Series|fFACTSERI||
  Maestro de &Monedas|fFACTMONE||
  Maestro de &Formas de Pago|fFACTPAGO||
  Maestro de &Entidades Bancarias y Sucursales|fEFECENTI||
  Maestro de &Paises|fNOMIPAIS||
  -|||
  Maestro de Rutas|fPRODRUTA||
  Maestro de &Centros de Proceso|fPRODPROC||
  Maestro de Códigos de &Operación|fPRODCOPE||
  Maestro de &Márgenes de Ofertas|fOCLIMARG||
  Maestro de Motivos de De&negación de Ofertas|fOCLIMDEN||
  Maestro de Pr&omociones|fPEDIPROM||
  Maestro de En&vases|fFACTENVA||
  Maestro de C&entrales de Compra|fFACTCENT||
  Maestro de &Tipos de Agrupación|fFACTAGRU||
  Maestro de &Baremos de Comisiones|fFACTBARE||
  Maestro de Especi&ficaciones de Grupos de Análisis Cliente-Artículo|fFACTEFCA||
  Maestro de Espec&ificaciones Cliente-Artículo|fFACTECLA||
  E&specificaciones de Grupos de Análisis Cliente-Artículo|fFACTCEFA||
  Es&pecificaciones de Cliente-Artículo|fFACTCECA||
  Maestro de Especificaciones Proveedor-Artículo|fCCOMEPRA||
  Maestro de Artículos A&lternativos y Cajas|fPUNTCAJA||
  Maestro de Agrupaciones de F&ormas de Pago|fPUNTAGFP||
  Maestro de Configuración de Mensajes EDI|fODETCFGM||
  Maestro de &Mensajes EDI de Pedidos de Cliente|fODETDELI||
&Ofertas|||Ofertas1
  Introducción de Ofertas a Clientes|fOCLIOFER||
  Listado de &Documento de Oferta|fOCLILDOF||
  &Consulta de Ofertas a Cliente|fOCLICOFE||ConsultadeOfertasaCliente1
  Consulta de &Detalle de Ofertas a Cliente|fOCLIDOFE||
  Envío de Ofertas por Correo Electrónico|fOCLIEOFE||
  Seguimiento de Ofertas|fOCLISOFE||
  -|||
  Introducción de &Visitas|fOCLIVISI||
  &Listado De Visitas|fOCLILVIS||
  Consulta de Visitas|fOCLICVIS||
P&edidos|||Pedidos1
  &Introducción de Pedidos de Cliente|fPEDIPEDI||
  Introducción de Pedidos de Cliente por &Artículo|fPEDIPEDA||
  Envío de Pedidos por Correo Electrónico|fPEDILPEE||
  &Listado de Confirmación de Pedidos|fPEDILCNF||
  &Consulta de Pedidos de Cliente|fPEDICPED||
  Consulta de &Detalle de Pedidos de Cliente|fPEDIDPED||
  Seguimiento de Pedidos de Cliente|fPEDISPED||
  Gestión de Pedidos &Web (Cestas)|fPEDICWEB||
  -|||
  Introducción de Pedidos a Proveedor|fCCOMPEDI||
  Introducción de Ofertas de Proveedor|fOPROOFER||
  Listado de Documento de &Pedido a Proveedor|fCCOMLDOC||
  Listado de Documento de &Solicitud de Material|fCCOMLDSO||
  Listado de Documento de &Oferta de Proveedor|fOPROLDOF||
  Introducción de &Registros de Entrada (Recepciones)|fCCOMRECE||
  Listado de E&tiquetas de Registros de Entrada|fCCOMLETI||
  Listado de &Documento de Registro de Entrada|fCCOMLDRE||
  &Histórico de Facturas de Compras|fCCOMHFAC||
  Listado de Facturas de Compras|fCCOMLFAC||
  Consulta de Detalle de Pedidos a Proveedor|fCCOMDPED||
  Consulta de Detalle de Ofertas de Proveedor|fOPRODOFE||
  Consulta de Registros de &Entrada|fCCOMCREC||
&Facturación|||Facturacion1
  Introducción de &Albaranes|fFACTALBA||
  &Listado de Albaranes|fFACTLALB||ListadodeAlbaranes1
  &Consulta de Albaranes|fFACTCALB||
  Consulta de &Detalle de Albaranes|fFACTDALB||
  Envío de Albaranes por Correo Electrónico|fFACTLALE||
  -|||
  Introducción de Lista de &Empaque|fFACTEMPA||
  Listado de Lista de Em&paque|fFACTLPAQ||
  -|||
  Introducción de documentos DuZU|fFACTFDCA||
  Consulta de documentos DuZU|fFACTCDCA||
  -|||
  &Facturación de Albaranes|fFACTFAC1||FacturaciondeAlbaranes1
  Listado de Facturas Provisionales|fFACTLFAC|H|ListadodeFacturasProvisionales1
  Validación y Actualización de Facturas Provisionales|fFACTAFAC|H|ValidacionFacturasProvisionales1
  Envío de Facturas a Ticket BAI|fTBAISRVE||EnviodeFacturasaTicketBAI1
  L&istado de Facturas|fFACTLFAC||ListadodeFacturas1
  Envío de Facturas por Correo Electrónico|fFACTLFAE||
  Listado de &Recibos|fEFECLREC||
  &Histórico de Facturas|fFACTHFAC||
  Consulta de Facturas|fFACTCFAC||
  -|||
  &Enlace Contable|||EnlaceContable1
    de &Clientes|fFACTTCLI||
    de &Facturas de Ventas|fFACTENCO||
    de Previsiones de Comisiones de &Agentes|fFACTENCC||
T&PV|||TPV1
  Introducción de &Tickets|fPUNTTICK||IntroducciondeTickets1
  Listado de Tickets (por Impresora Paralelo)|fPUNTLTIC||
EDI|||EDI1
  &Consulta del Buzón FTP|fODETCFTP||
  Recepción de Documentos desde Varo Zud Ididuzuv|fODETATRE||
  -|||
  Importación de Mensajes EDI de Pedidos de Cliente|fODETIMPE||
  Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente|fODETEORS||
  &Exportación de Mensajes EDI de Expediciones|fODETEDES||
  &Exportación de Mensajes EDI de Facturas|fODETEINV||
  Envío de Documentos EDI a Varo Zud Ididuzuv|fODETEDGN||
  Consulta de Documentos Enviados a Varo Zud Ididuzuv|fFACTCZNE||
  -|||
  &Introducción de Etiquetas ODETTE|fODETETIQ||
  &Listado de Etiquetas ODETTE|fODETLETI||
  -|||
  Envío de Pedidos de Compras a Varo Zud Ididuzuv|fODETATEP||
  Envío de Albaranes a Varo Zud Ididuzuv|fODETATEA||
  Envío de Facturas a Varo Zud Ididuzuv|fODETATEF||
  -|||
  Importación de Mensajes NexMart de Pedidos de Cliente|fODETIMPN||
  Exportación de Mensajes NexMart de Facturas|fODETEINN||
P&roducción|||Produccion1
  Simulación de Costos por Pantalla|fPRODVSUP||
  Arbol de Componentes por Explosión|fPRODOEXP||
  Arbol de Componentes por Implosión|fPRODOIMP||
  Consulta de Disponibilidad de Componentes|fPRODCDIS||
  -|||
  Introducción de Partes de &Trabajo|fPRODTRAB||
  Introducción de Partes de &Materiales|fPRODPMAT||
  Consulta de Operaciones en &Curso|fPRODOFOP||
  &Reparto de Tiempos por Operario/Operación|fPRODREPT||
  -|||
  Introducción de &Bonos|fPRIMBONO||
  &Acciones Especiales en Bonos de Primas|fPRIMIPAR||
&Informes|||Informes1
  &Listado de Ofertas a Cliente|fOCLILOFE||
  Listado de Visitas a &Realizar|fOCLILVRE||
  -|||
  &Listado de Pedidos de Cliente|fPEDILPED||
  Listado de Pedidos de Cliente por Artículo|fPEDISPAR||
  -|||
  Listado Clasificado de &Albaranes|fFACTLAPE||
  Listado del &Diario de Ventas|fFACTLDVE||
  Listado de Envíos por &Transportista|fFACTLENV||
  Listado de &Precios Especiales|fFACTLPRE||
  Listado de &Riesgos de Clientes|fFACTLRIE||
  Listado de Liquidación de Comisiones|||ListadodeLiquidaciondeComisiones1
    de Agente|fFACTLCOM||
    por Efectos de Cobro|fFACTLCOE||
    de Albaranes|fFACTLCOA||
  --|||
  Estadística de &Facturación Mensual|fFACTEFME||
  Estadística de Consumo de A&lbaranes|fFACTECON||
  --|||
  Listado de Etiquetas|||ListadodeEtiquetas1
    de Clientes|fFACTECLI||
    de A&gentes|fFACTEAGE||
    de Envío|fFACTLEEN||
  Listado de Ta&lón de Transporte|fFACTLTTR||
  E&stadística de Envases|fFACTESEN||
  -|||
  Listado de &Ventas|fPUNTLFPA||
  &Fin de Día|fPUNTLFDI||
  -|||
  &Listado de Documento de Mensaje EDI de Pedido de Cliente|fODETLDEL||
  Listado &Comparativo de Mensajes EDI con Pedidos de Cliente|fODETLDCP||
  --|||
  Listado de Documento de Aviso a &Transportista|fODETLAVI||
  &Listado de Documento de Expedición EDI|fODETLALB||
&Utilidades|||Utilidades1
  &Búsqueda de Irregularidades|||BusquedadeIrregularidades1
    Globales|fGENEBIRR||
    de Tarvelo|fFACTBIRR||
  -|||
  &Intercambio de Códigos de Clientes|fFACTICLI||
  &Intercambio de Códigos de Forma de Pago|fFACTIFPA||
  Reasignar Códigos de Forma de Pago a Clientes y Proveedores|fFACTFPCP||
  -|||
  Verificación de Firma Electrónica de Documentos de Tarvelo|@||VerificacionFirmaElectronica1
  Verificación de Facturas TBAI / Veri*factu|fFACTCTBA||VerificaciondeFacturasTBAI1
  -|||
  Envío de Preferencias a Varo Zud Ididuzuv|fFACTPREF||
  Envío de Datos de Relación con Clientes a Varo Zud Ididuzuv |fFACTBULK||
  Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv |fODETCZNE||
  -|||
  Configuración de Tickets|fPUNTCOTI||
A&dicional|||Adicional1
  &Intrastat:|||Intrastat1
    Maestro de Códigos de Mercancía|fINTRMERC||
    Maestro de Partidas|fINTRPART||
    Introducción de Partidas|fINTRPAR2||
    Listado de Impresos de Partidas|fINTRLIMP||
    Partidas en Soporte Magnético|fINTRSMAG||
  -|||
  &Importación de Mensajes DELINS/DELFOR en EDIFACT Anterior|fODETIDEL||
  &Importación de Mensajes DELINS/DELFOR en EDIFACT|fODETIMDE||
  &Importación de Mensajes DELINS/DELFOR en XML|fODETIMDX||
  Importación de Mensajes VDA 4905|fODETIVDA||
  -|||
  &Aplicaciones Especiales|@||AplicacionesEspeciales1
&Ventana|||Ventana1
  &Organizar Iconos|@||OrganizarIconos1
&Ayuda|||Ayuda1
  &Indice de Ayuda|@||IndicedeAyuda1
  &Ayuda de Menú|@|F1|AyudadeMenu1
  Ayuda de ...|@|H|AyudaDe
  -|||
  Acceso a Soporte Remoto|@||AccesoSoporteRemoto1
  Envío de e-Mail a Soporte|@||EnvioEMailSoporte1
  -|||
  Declaración responsable de Veri*factu|@||DeclaracionResponsableVerifactu1
  Lo Nuevo de ...|@||LoNuevoDeMenu
  -|||
  A&cerca de ...|@||Acercade1
)";

// "Maestro de &Clientes" -> "MaestrodeClientes": letters and digits of the caption, accents
// dropped.
QString NombreDerivado(const QString& caption)
{
    // Form D splits an accented letter into the plain letter and a combining mark; the mark fails
    // the test below and the letter stays. "Configuración &Personal" becomes
    // "ConfiguracionPersonal", losing the blank and the "&" as well. Without the decomposition the
    // whole "ó" would be dropped.
    QString nombre;
    for (QChar c : caption.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            nombre += c;
    }
    return nombre;
}

// Parses the table in one pass, keeping the path of captions from the top level to the current
// line, then marks the submenus in a second pass. The order of the lines matters twice: it gives
// the menu its shape, and it decides which of two equal names gets the lower number.
QList<TComandoMenu> LeerTabla()
{
    QList<TComandoMenu> comandos;
    QStringList ruta;
    QSet<QString> usados;
    const QStringList lineas = QString::fromUtf8(kTablaMenu).split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        // The text ends in a line break, so the split leaves an empty last piece, which must not
        // become a command.
        if (linea.trimmed().isEmpty())
            continue;
        int blancos = 0;
        while (blancos < linea.size() && linea.at(blancos) == QLatin1Char(' '))
            ++blancos;
        // Two blanks make one level, and an odd blank is rounded away: four blanks give level 2,
        // and so would five.
        const int nivel = blancos / 2;
        // A field absent from the line reads as an empty string through value(), so a short line
        // does not fail.
        const QStringList c = linea.mid(blancos).split(QLatin1Char('|'));
        TComandoMenu cmd;
        const QString caption = c.value(0);
        // Cuts the path back to the parents of this line. For "&Globales" at level 2 it keeps
        // "&Tablas" and "&Parámetros", and the caption makes three entries. A line indented too
        // deeply lands just one level below the line before it, because mid cannot return more
        // entries than there are. ConstruirMenuPrincipal relies on this to find a parent for each
        // item.
        ruta = ruta.mid(0, nivel);
        ruta << caption;
        cmd.Ruta = ruta;
        const QString destino = c.value(1);
        const QString estados = c.value(2);
        // The states are searched for as substrings, so several can be combined in one field. "F1"
        // contains neither "D" nor "H" and leaves the item enabled and visible.
        cmd.Habilitado = !estados.contains(QLatin1Char('D'));
        cmd.Visible = !estados.contains(QLatin1Char('H'));
        if (estados.contains(QLatin1String("F1")))
            cmd.Atajo = QStringLiteral("F1");
        if (caption == QLatin1String("-"))
            cmd.Tipo = TComandoMenu::Separador;
        else if (destino == QLatin1String("@"))
            cmd.Tipo = TComandoMenu::Propia;
        else if (destino.startsWith(QLatin1Char('f')))
            cmd.Tipo = TComandoMenu::Ventana;
        // Only window commands carry a form name; "@" is a marker and is not passed on as one.
        cmd.NombreForm = cmd.Tipo == TComandoMenu::Ventana ? destino : QString();
        // Names given in the table are kept; the others come from the caption plus "1", and a
        // repeated one takes the next number.
        const QString dado = c.value(3).trimmed();
        // The caption "-" has no letters or digits to build a name from, so separators are
        // numbered from "N": N1, N2 and so on.
        const QString base =
            cmd.Tipo == TComandoMenu::Separador ? QStringLiteral("N") : NombreDerivado(caption);
        QString unico = dado.isEmpty() ? base + QLatin1Char('1') : dado;
        // Tries base plus 2, 3, ... until a name is free. "&Globales" under "&Parámetros" comes
        // first and gets "Globales1"; "Globales" under "&Búsqueda de Irregularidades" finds that
        // taken and gets "Globales2". Putting a new line with the same letters above an existing
        // one shifts the numbers, so code that looks items up by a derived name would then reach a
        // different item. Giving the name in the table avoids that. A given name that is already
        // taken is also replaced, by the caption's letters plus a number.
        for (int n = 2; usados.contains(unico); ++n)
            unico = base + QString::number(n);
        usados.insert(unico);
        cmd.Nombre = unico;
        comandos << cmd;
    }
    // A line followed by deeper lines is a submenu.
    for (int i = 0; i + 1 < comandos.size(); ++i)
        if (comandos[i + 1].Ruta.size() > comandos[i].Ruta.size())
            comandos[i].Tipo = TComandoMenu::Submenu;
    // The submenu pass replaces the type chosen from the destination, so a line with children is a
    // submenu whatever its second field says. The last command has no successor and keeps its
    // type.
    return comandos;
}

// Position of each command in the list of ComandosMenu, by name. It is empty until ComandosMenu
// has run for the first time, so a reader must call that function before looking here.
QHash<QString, int>& IndicePorNombre()
{
    static QHash<QString, int> indice;
    return indice;
}

} // namespace

const QList<TComandoMenu>& ComandosMenu()
{
    // The initializer runs once, on the first call, and the list does not change afterwards.
    // Pointers to its elements, such as those ComandoDeItem returns, therefore stay valid while
    // the program runs.
    static const QList<TComandoMenu> comandos = [] {
        QList<TComandoMenu> leidos = LeerTabla();
        // The positions hold because the list is returned exactly as it was indexed. A repeated
        // name would overwrite the earlier entry, which is why LeerTabla makes the names unique.
        for (int i = 0; i < leidos.size(); ++i)
            IndicePorNombre().insert(leidos[i].Nombre, i);
        return leidos;
    }();
    return comandos;
}

// Appends the items to the root of Menu, which must not be null. Nothing is cleared first, so a
// second call on the same menu would add the items again.
void ConstruirMenuPrincipal(TMainMenu* Menu)
{
    // Entry 0 is the root and entry n the latest item at depth n, so an item at depth n has its
    // parent at n - 1.
    QList<TMenuItem*> niveles{Menu->Items()};
    for (const TComandoMenu& cmd : ComandosMenu()) {
        const int nivel = cmd.Ruta.size();
        // "&Globales" has a path of three captions, so its parent is entry 2, "&Parámetros".
        // "Maestro de Textos", further down, has two and takes entry 1, "&Tablas". The entry
        // exists because a path is at most one caption longer than the one before it.
        TMenuItem* padre = niveles.value(nivel - 1);
        auto* item = new TMenuItem(Menu, cmd.Ruta.last());
        // ComandoDeItem finds the command through this name; an item renamed later would lose its
        // command.
        item->SetName(cmd.Nombre);
        item->SetEnabled(cmd.Habilitado);
        item->SetVisible(cmd.Visible);
        // "F1" is the one shortcut text understood here. Another key needs a case here as well as
        // in LeerTabla.
        if (cmd.Atajo == QLatin1String("F1"))
            item->SetShortCut(QKeySequence(Qt::Key_F1));
        padre->Add(item);
        // Forgets the items at this depth and deeper before adding the new one, so that following
        // lines cannot hang from a branch already finished. After "Maestro de Textos" the list
        // holds the root, "&Tablas" and that item; "&Parámetros" and its children are gone.
        niveles = niveles.mid(0, nivel);
        niveles << item;
    }
}

// Returns the command behind a menu item, or null for a null item or a name that is not in the
// table, as with an item added at run time under its own name. Only the name is compared, not the
// menu the item belongs to. The pointer refers to the shared list and must not be deleted.
const TComandoMenu* ComandoDeItem(const TMenuItem* Item)
{
    if (!Item)
        return nullptr;
    // This call has to come before the index is read, since it is what fills the index.
    const QList<TComandoMenu>& comandos = ComandosMenu();
    const auto it = IndicePorNombre().constFind(Item->Name());
    return it == IndicePorNombre().cend() ? nullptr : &comandos[*it];
}

// Lists the items below Raiz, each submenu directly before its own children, which for the built
// menu is the order of the table. Raiz itself is not included, and null gives an empty list.
// Separators and hidden items are included, so callers must filter them if they do not want them.
QList<TMenuItem*> ItemsMenu(TMenuItem* Raiz)
{
    QList<TMenuItem*> items;
    if (!Raiz)
        return items;
    for (int i = 0; i < Raiz->Count(); ++i) {
        items << Raiz->Items(i);
        // The recursion adds the whole branch before the next sibling; an item without children
        // adds nothing.
        items << ItemsMenu(Raiz->Items(i));
    }
    return items;
}

// Exact, case-sensitive match; null when there is none or when Raiz is null. The branch is listed
// afresh on each call, so items added or renamed since the last one are taken into account.
TMenuItem* BuscarItemPorNombre(TMenuItem* Raiz, const QString& Nombre)
{
    for (TMenuItem* item : ItemsMenu(Raiz))
        if (item->Name() == Nombre)
            return item;
    return nullptr;
}

// Compares the caption as the item returns it, with no removal of "&" or blanks, so a search for
// "Salir" does not match "&Salir". Captions can repeat: "-" occurs many times, and the first in
// menu order wins. The name is the surer key when a particular item is wanted.
TMenuItem* BuscarItemPorCaption(TMenuItem* Raiz, const QString& Caption)
{
    for (TMenuItem* item : ItemsMenu(Raiz))
        if (item->Caption() == Caption)
            return item;
    return nullptr;
}
