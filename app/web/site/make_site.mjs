// Completes the site after the module is linked: the page, manifest, fonts and icons beside the
// module, and the service worker with the list of every file and a version made of their contents.
// node make_site.mjs SITE SOURCE ICONS FONTS
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {join, relative} from 'node:path';

const [site, source, icons, fonts] = process.argv.slice(2);
mkdirSync(join(site, 'fonts'), {recursive: true});
mkdirSync(join(site, 'icons'), {recursive: true});
copyFileSync(join(source, 'index.html'), join(site, 'index.html'));
copyFileSync(join(source, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
for (const font of ['DejaVuSans.woff', 'DejaVuSans-Bold.woff']) {
  copyFileSync(join(fonts, font), join(site, 'fonts', font));
}
for (const size of [256, 512]) {
  copyFileSync(join(icons, `${size}x${size}`, 'apps', 'org.pressmark.Pressmark.png'),
               join(site, 'icons', `pressmark-${size}.png`));
}

const files = [];
const walk = (dir) => {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (name !== 'sw.js') files.push(relative(site, path));
  }
};
walk(site);
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const list = ['./', ...files.map((f) => './' + f.split('\\').join('/'))];
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(list, null, 2));
writeFileSync(join(site, 'sw.js'), worker);
